// The player half of the replay manager: showing frames, scrubbing, events, time scale, rewind.
#include "game/effects/BloodManager.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/replay/ReplayManager.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerHealth.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

using Ragdolls::Engine::Physics::BodyPart;
using runtime::Time;
using runtime::input::Input;

namespace {

constexpr float FramesPerRealSecond = 100;  // one frame per 0.01 s step at game speed 1

// Blends linearly, then normalizes, because a weighted sum of two unit quaternions is generally
// shorter than 1. Negating b changes no rotation, as q and -q mean the same one.
runtime::Quaternion Nlerp(runtime::Quaternion a, runtime::Quaternion b, float t) {
    if (glm::dot(a, b) < 0) b = -b;  // the short way round
    return glm::normalize(a * (1 - t) + b * t);
}

void DestroyParticlesBelow(const runtime::Object& root) {
    // Destroys whole child objects, not just their particle components; the root is spared even if
    // it has a particle system itself, since it is the body part's own object.
    for (auto* system : root.GetComponentsInChildren<runtime::particles::ParticleSystem>())
        if (&system->GetObject() != &root) runtime::Object::Destroy(&system->GetObject());
}

float GameSpeed() { return SettingsManager::Current.GameSpeed; }

}  // namespace

// Leaves PlaybackFrame where it is, so a caller that wants the start must zero it first, as
// OpenReplay does.
void ReplayManager::StartPlaying() {
    Play = true;
    SetKinematic();
    ResetPlayback();
}

void ReplayManager::SetKinematic() {
    for (const auto& wrestler : Characters)
        if (wrestler)
            for (const auto& part : wrestler->BodyParts->BodyParts)
                if (part && part->Body) part->Body->SetIsKinematic(true);
}

void ReplayManager::ResetPlayback() {
    for (auto* system : runtime::Object::FindObjectsOfType<runtime::particles::ParticleSystem>())
        runtime::Object::Destroy(&system->GetObject());
    OnCameraReset.Raise();
    for (const auto& wrestler : Characters)
        if (wrestler && wrestler->Damage) wrestler->Damage->ClearPain();
}

// Shows the current position first and moves it afterwards, so the new position is wrapped or
// clamped at the start of the next step. Real time drives the movement because this method also
// sets the time scale: with scaled time, a scrub held still would bring the scale to 0 and
// playback could not start again.
void ReplayManager::OnUpdate() {
    const std::size_t n = ActiveReplay.FrameCount();
    if (!Play || n == 0) return;
    const float count = static_cast<float>(n);
    if (LoopReplay) {
        // With 100 frames, -0.5 becomes 98.5 and 100.3 becomes 0.3. Positions from 99 up to 100
        // hold the last frame.
        if (PlaybackFrame < 0) PlaybackFrame += count - 1;
        if (PlaybackFrame >= count) {
            PlaybackFrame -= count;
            ResetPlayback();  // the loop starts over without leftover blood
        }
    } else {
        PlaybackFrame = std::clamp(PlaybackFrame, 0.0f, count - 1);
    }
    // The wrap shifts by one length at most, so a long drag can leave the position out of range:
    // -150 with 100 frames becomes -51, and this clamp shows frame 0.
    CurrentFrame = std::clamp(static_cast<std::int32_t>(PlaybackFrame), 0, static_cast<std::int32_t>(n - 1));

    ShowFighters(static_cast<std::size_t>(CurrentFrame));
    const float c = ApplyFrame(static_cast<std::size_t>(CurrentFrame));

    const float realDt = Time::UnscaledDeltaTime();
    // With both speeds at 1 and a factor c of 0.5, a real step of 0.02 s moves 0.5 * 0.02 * 100 =
    // 1 frame, which is the 0.02 s that frame took when recorded.
    PlaybackFrame += _controlReplay ? TakeScrubMovement() : c * realDt * FramesPerRealSecond * GameSpeed() * PlaybackSpeed;
    // Dividing by c takes the recorded factor out again: 1 frame in 0.02 s with a 0.01 s fixed
    // step and c = 0.5 gives 1 * 0.5 / 0.5 = 1, normal speed. A zero real step gives 0 instead of
    // a division by zero.
    _deltaSpeed = realDt > 0 ? (PlaybackFrame - _frameBuffer) * (Time::FixedDeltaTime() / realDt) / c : 0;
    _frameBuffer = PlaybackFrame;
    // The rewind plays no events and keeps the time scale that ReverseCoroutine set.
    if (_reversing) return;

    ReplayEvents(n);
    const float speed = std::abs(_deltaSpeed);
    // Small changes are ignored, but a full stop is always passed on, so the scale reaches exactly
    // 0. The scale has no sign, hence the absolute value for backward movement.
    if (std::abs(Time::TimeScale() - speed) > 0.01f || _deltaSpeed == 0) Time::SetTimeScale(std::clamp(speed, 0.0f, 2.0f));
}

void ReplayManager::ShowFighters(std::size_t frame) {
    const auto states = ActiveReplay.ActorStates(frame);
    for (std::size_t i = 0; i < Characters.size(); ++i) {
        if (!Characters[i]) continue;
        // A fighter without a state in this frame was not there when it was captured, so the
        // object is hidden until a frame has one again.
        const bool present = std::any_of(states.begin(), states.end(),
                                         [i](const ActorState& s) { return s.ActorId == static_cast<std::int32_t>(i); });
        runtime::Object& object = Characters[i]->GetObject();
        if (object.ActiveSelf() != present) object.SetActive(present);
    }
}

// Applies the frame, interpolated toward the next one; returns the next frame's time factor.
float ReplayManager::ApplyFrame(std::size_t frame) {
    const std::size_t n = ActiveReplay.FrameCount();
    // The second test guarantees that frame + 1 exists: with 5 frames, 1 to 3 interpolate while 0
    // and 4 do not.
    const bool interpolate = frame >= 1 && frame + 2 <= n;  // the first and last frames are shown as they are
    const float f = std::clamp(PlaybackFrame - static_cast<float>(CurrentFrame), 0.0f, 1.0f);
    float c = 1;
    // The next frame's factor covers the interval now being crossed. A stored 0 would halt
    // playback and divide by zero in OnUpdate, so 1 stands in.
    if (interpolate && ActiveReplay.Time(frame + 1) != 0) c = ActiveReplay.Time(frame + 1);
    const auto states = ActiveReplay.ActorStates(frame);
    for (std::size_t k = 0; k < states.size(); ++k) {
        const ActorState& state = states[k];
        // A negative id turns into a huge unsigned value and fails the range test below.
        const auto id = static_cast<std::size_t>(state.ActorId);
        Wrestler* wrestler = id < Characters.size() ? Characters[id].Get() : nullptr;
        if (!wrestler) continue;
        wrestler->Health->SetHealth(state.Health);  // health bars follow the replay
        const std::size_t limbs = std::min<std::size_t>(state.LimbCount, wrestler->BodyParts->BodyParts.size());
        for (std::size_t j = 0; j < limbs; ++j) {
            const ReplayLimb from = ActiveReplay.Limb(state, j);
            ApplyLimb(*wrestler, j, from, interpolate ? InterpolationTarget(frame + 1, k, state, j) : from, f);
        }
    }
    return c;
}

ReplayLimb ReplayManager::InterpolationTarget(std::size_t frame, std::size_t position, const ActorState& state,
                                              std::size_t j) const {
    const auto next = ActiveReplay.ActorStates(frame);
    // Tries the same position first, which fits while the set of fighters stays the same, and
    // searches by id otherwise.
    const ActorState* match = position < next.size() && next[position].ActorId == state.ActorId ? &next[position] : nullptr;
    if (!match) {
        const auto it = std::find_if(next.begin(), next.end(), [&](const ActorState& s) { return s.ActorId == state.ActorId; });
        if (it != next.end()) match = &*it;
    }
    // With no match, or fewer limbs in the next frame, the target is the limb's own pose, so it
    // holds still instead of drifting.
    return match && j < match->LimbCount ? ActiveReplay.Limb(*match, j) : ActiveReplay.Limb(state, j);
}

void ReplayManager::ApplyLimb(Wrestler& wrestler, std::size_t j, const ReplayLimb& from, const ReplayLimb& to, float f) {
    BodyPart* part = wrestler.BodyParts->BodyParts[j].Get();
    if (!part || !part->Body) return;
    part->Body->SetPosition(runtime::Lerp(from.Position, to.Position, f));
    part->Body->SetRotation(Nlerp(runtime::Euler(from.Rotation), runtime::Euler(to.Rotation), f));
    // Pain and the cut flag are taken from the earlier frame without blending.
    part->Pain = from.Pain;
    if (part->IsCut == from.IsCut) return;
    // The flag still holds the previously shown state here, so blood starts or is removed just
    // when the state changes, in either direction of play.
    if (from.IsCut)
        BloodManager::StartBlood(part);
    else if (part->Parent)
        DestroyParticlesBelow(part->Parent->GetObject());  // shown before its cut: no stump flow
    part->IsCut = from.IsCut;
}

void ReplayManager::BeginScrub(float pressX) {
    _controlReplay = true;
    _scrubPointerX = pressX;
}

void ReplayManager::BeginScrub() { BeginScrub(Input::MousePosition().x); }

// Fingers move one frame per pixel; without a finger the mouse moves the pointer axis's
// amount, counted from where it went down: a press at a new spot is no movement.
float ReplayManager::TakeScrubMovement() {
    float moved = 0;
    bool finger = false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const runtime::input::Touch touch = Input::GetTouch(i);
        if (touch.FingerId == 0) continue;  // the mouse, read below
        finger = true;
        moved += touch.DeltaPosition.x;
    }
    const float pointerX = Input::MousePosition().x;
    const float mouse = (pointerX - _scrubPointerX) * Input::AxisSensitivity;
    // Updated even while a finger leads, so the pointer's travel in that time does not arrive as
    // one mouse jump when the finger lifts.
    _scrubPointerX = pointerX;
    return finger ? moved : mouse;
}

void ReplayManager::ReplayEvents(std::size_t frameCount) {
    if (_eventFrame == CurrentFrame) return;
    // With 500 frames the limit is 50: a jump of 40 replays its events, one of 60 drops them.
    const std::int32_t jump = CurrentFrame - _eventFrame;
    // A jump of a tenth of the replay or more (a wrap, a long drag) must not fire a burst of sounds.
    if (static_cast<float>(frameCount) * 0.1f > static_cast<float>(std::abs(jump)) && _deltaSpeed > 0) {
        const std::int32_t step = jump > 0 ? 1 : -1;
        // Starts at the old frame and stops before the current one, whose events wait for the next
        // move: from 10 to 13 it runs 10, 11 and 12, so no frame fires twice in steady play.
        for (std::int32_t e = _eventFrame; e != CurrentFrame; e += step)
            for (const ReplayEvent* event : ActiveReplay.Events(static_cast<std::size_t>(e)))
                runtime::Log::Guarded("replay", [event] { event->Execute(); });
    }
    // Moves on even when the events were dropped, so they are not made up for later.
    _eventFrame = CurrentFrame;
}

void ReplayManager::ReverseReplay(float speed) {
    // From live play the rewind starts at the last recorded frame; a replay already playing
    // rewinds from where it stands.
    if (!Play) {
        Record = false;
        Play = true;
        SetKinematic();
        PlaybackFrame = static_cast<float>(ActiveReplay.FrameCount()) - 1;
    }
    StartRoutine(ReverseCoroutine(3 * speed));
}

runtime::Routine ReplayManager::ReverseCoroutine(float seconds) {
    // Stops OnUpdate from advancing the position itself, so the loop below sets it while OnUpdate
    // still shows the frames.
    PlaybackSpeed = 0;
    _reversing = true;
    Time::SetTimeScale(GameSpeed());
    const float start = PlaybackFrame;
    for (float t = 0; t <= seconds; t += Time::UnscaledDeltaTime()) {
        // Linear in real time: from frame 300 over 3 s, the position after 1 s is 200.
        PlaybackFrame = start - start * std::min(t / seconds, 1.0f);
        co_await runtime::EndOfFrame{};
    }
}

}  // namespace Assets::Scripts
