#pragma once
// A headless match scene with its replay manager up, for the replay tests: bots on both sides,
// fixed frames of one physics step each.
#include "fixtures/HeadlessApp.h"
#include "game/replay/ReplayManager.h"

namespace replaytest {

constexpr float Step = 0.01f;  // one physics step per rendered frame

class ReplayKit {
public:
    explicit ReplayKit(unsigned seed = 3);
    ~ReplayKit();
    fixtures::HeadlessApp& App() { return _app; }
    Assets::Scripts::ReplayManager& Manager() { return *_manager; }
    void Frames(long count, float dt = Step) { _app.Frames(count, dt); }
    /// Records `frames` rendered frames of the bots' fight and stops recording.
    void RecordFight(long frames);
    /// Pose of fighter `actor`'s body part `limb` as its rigid body stands now.
    Assets::Scripts::ReplayLimb LivePose(std::size_t actor, std::size_t limb) const;
    std::size_t LimbCount(std::size_t actor) const;

private:
    fixtures::HeadlessApp _app;
    Assets::Scripts::ReplayManager* _manager = nullptr;
};

/// Angle between the rotations two Euler triples (degrees) give, in degrees.
float AngleBetween(runtime::Vector3 eulerA, runtime::Vector3 eulerB);

}  // namespace replaytest
