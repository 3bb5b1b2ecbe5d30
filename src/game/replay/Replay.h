#pragma once
// One round's recording: per frame its time factor, one state per fighter (health, and per body
// part its pose, pain and cut flag) and the events that followed it. Frames, fighter states,
// limbs and events each sit in one flat array that grows in chunks of about ten seconds, so a
// frame costs its packed fields and a few indices, and capture never allocates per frame.
#include "game/replay/ReplayEvent.h"
#include "runtime/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Assets::Scripts {

/// One body part at capture, as the recorder read it.
struct ReplayLimb {
    bool IsCut = false;
    float Pain = 0;                ///< 0..1
    runtime::Vector3 Position{};   ///< rigid body, world, m
    runtime::Vector3 Rotation{};   ///< Euler angles of the world rotation, degrees
};

/// One fighter in one frame; its limbs are read through Replay::Limb.
struct ActorState {
    std::int32_t ActorId = 0;  ///< index in ReplayManager::Characters
    float Health = 0;
    std::uint32_t FirstLimb = 0;
    std::uint32_t LimbCount = 0;
    std::uint32_t CutMask = 0;  ///< bit j: limb j is cut
};

class Replay {
public:
    static constexpr std::size_t MaxLimbsPerActor = 32;  ///< the width of CutMask

    std::size_t FrameCount() const { return _frames.size(); }
    bool Empty() const { return _frames.empty(); }
    /// Fixed step ÷ game time since the previous frame: 1 on time, below 1 when late.
    float Time(std::size_t frame) const { return _frames[frame].Time; }
    std::span<const ActorState> ActorStates(std::size_t frame) const;
    ReplayLimb Limb(const ActorState& actor, std::size_t limb) const;
    std::span<const SoundEvent> SoundEvents(std::size_t frame) const;
    std::span<const BloodEvent> BloodEvents(std::size_t frame) const;
    /// The frame's sounds, then its blood bursts: the order they are replayed in.
    std::vector<const ReplayEvent*> Events(std::size_t frame) const;
    /// Recorded game time, s: each frame lasts one fixed step ÷ its Time.
    double Duration(float fixedStepSeconds) const;

    /// Appends a frame; the fighters and limbs added next belong to it.
    void AddFrame(float time);
    /// Appends a fighter state to the last frame.
    void AddActor(std::int32_t actorId, float health);
    /// Appends a limb to the last fighter state; throws std::length_error past MaxLimbsPerActor.
    void AddLimb(const ReplayLimb& limb);
    /// Attach to the last frame.
    void AddSound(SoundEvent sound);
    void AddBlood(BloodEvent blood);

    /// Bytes the frames, fighter states and limbs occupy (in use, not reserved).
    std::size_t PoseBytes() const;
    /// Bytes reserved for them.
    std::size_t ReservedPoseBytes() const;

private:
    struct FrameRecord {
        float Time;
        std::uint32_t FirstActor;
        std::uint32_t FirstSound;
        std::uint32_t FirstBlood;
    };
    struct LimbRecord {
        float Pain;
        runtime::Vector3 Position;
        runtime::Vector3 Rotation;
    };
    template <class T> std::size_t End(std::size_t frame, std::uint32_t FrameRecord::*first, const std::vector<T>& all) const;

    std::vector<FrameRecord> _frames;
    std::vector<ActorState> _actors;
    std::vector<LimbRecord> _limbs;
    std::vector<SoundEvent> _sounds;
    std::vector<BloodEvent> _blood;
};

}  // namespace Assets::Scripts
