#pragma once
// Physics and rendering layers of the match scene.
namespace Assets::Scripts::GameLayers {

inline constexpr int Default = 0;
inline constexpr int Ring = 8;          ///< the mat: what fighters stand on
inline constexpr int LeftFighter = 9;   ///< every body part of the left fighter
inline constexpr int RightFighter = 10; ///< every body part of the right fighter
inline constexpr int OutsideRing = 11;  ///< the floor around the ring: touching it disqualifies
inline constexpr int Ropes = 12;        ///< ropes and posts: they hold fighters, nobody stands on them
inline constexpr int Blood = 13;

constexpr int Mask(int layer) { return 1 << layer; }

}  // namespace Assets::Scripts::GameLayers
