/*
 * Samples the fight into ActiveReplay, then hands the result to a file or to playback. A routine
 * captures the fighters step by step while static handlers add the sounds and blood raised
 * meanwhile; clearing Record ends both. SaveRound writes the round once on request, and OnDestroy
 * does so only if SaveRounds is set and no such save was made. OpenReplay checks a loaded replay
 * against the fighters present before swapping it in, and the Play flag then blocks
 * StartRecording.
 */
#include "game/replay/ReplayManager.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/frame/Clock.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/replay/ReplayFile.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/ui/EventTrigger.h"

#include <fmt/format.h>

#include <utility>

namespace Assets::Scripts {

using runtime::Time;

runtime::Ref<ReplayManager> ReplayManager::Instance;

void ReplayManager::Awake() { _levelStart = Time::GameTime(); }

void ReplayManager::OnEnable() {
    Instance = this;
    HookControlZone();
    _onUpdate = Ragdolls::Engine::Clock::OnUpdate.Add([this] { OnUpdate(); });
}

void ReplayManager::OnDisable() {
    Ragdolls::Engine::Clock::OnUpdate.Remove(_onUpdate);
    UnhookControlZone();
}

void ReplayManager::SetReplayControlZone(runtime::ui::EventTrigger* zone) {
    // The stored handles belong to the old zone, so they must be removed before the pointer
    // changes. While disabled, nothing is hooked here; OnEnable does it.
    UnhookControlZone();
    ReplayControlZone = zone;
    if (IsActiveAndEnabled()) HookControlZone();
}

void ReplayManager::HookControlZone() {
    if (!ReplayControlZone || ReplayControlZone->Triggers().size() < 2) return;
    auto& entries = ReplayControlZone->Triggers();
    _scrubBegin = entries[0].Callback.Add([this](const runtime::ui::PointerEventData& d) { BeginScrub(d.Position.x); });
    _scrubEnd = entries[1].Callback.Add([this](const runtime::ui::PointerEventData&) { EndScrub(); });
}

void ReplayManager::UnhookControlZone() {
    if (ReplayControlZone && ReplayControlZone->Triggers().size() >= 2) {
        ReplayControlZone->Triggers()[0].Callback.Remove(_scrubBegin);
        ReplayControlZone->Triggers()[1].Callback.Remove(_scrubEnd);
    }
    _scrubBegin = _scrubEnd = 0;
}

void ReplayManager::OnDestroy() {
    DropEventCapture();
    // An opened file needs no second copy, and a filled _savedTo means SaveRound has already kept
    // this round.
    if (!SaveRounds || _opened || !_savedTo.empty() || ActiveReplay.Empty()) return;
    runtime::Log::Guarded("replay", [this] {
        const auto path = ReplayFile::SaveFinishedRound(ActiveReplay, ReplayFile::AutomaticFolder());
        runtime::Log::Info("replay", "round saved to {}", path.string());
        // Runs after the save so that the new round counts: with 20 files there already, the save
        // makes 21 and the oldest goes.
        ReplayFile::RemoveOldest(ReplayFile::AutomaticFolder(), ReplayFile::AutomaticSavesKept);
    });
}

std::filesystem::path ReplayManager::SaveRound() {
    if (ActiveReplay.Empty()) throw ReplayFileError("nothing has been recorded");
    if (_savedTo.empty()) _savedTo = ReplayFile::SaveFinishedRound(ActiveReplay, ReplayFile::DefaultFolder());
    return _savedTo;
}

void ReplayManager::StartRecording() {
    if (Play) return;
    StopRecordingRoutine();
    Record = true;
    _recording = StartRoutine(RecordingCoroutine());
}

void ReplayManager::StopRecording() { Record = false; }

void ReplayManager::StopRecordingRoutine() {
    if (_recording) StopRoutine(_recording);
    _recording = 0;
    // A routine stopped from outside never reaches its own closing lines, so the handlers have to
    // be removed here.
    DropEventCapture();
}

void ReplayManager::DropEventCapture() {
    AudioManager::OnPlaySound.Remove(_onSound);
    BloodManager::OnBloodOneShot.Remove(_onBlood);
    _onSound = _onBlood = 0;
}

runtime::Routine ReplayManager::RecordingCoroutine() {
    ActiveReplay = Replay();
    _onSound = AudioManager::OnPlaySound.Add(&SoundCaught);
    _onBlood = BloodManager::OnBloodOneShot.Add(&BloodCaught);
    while (Record) {
        co_await runtime::WaitForSeconds{Time::FixedDeltaTime()};
        if (Time::DeltaTime() == 0) continue;  // a paused frame shows nothing new
        // Subtracted in double before narrowing, so a long session's game time does not cost the
        // level time its precision.
        const float levelTime = static_cast<float>(Time::GameTime() - _levelStart);
        // The factor is the fixed step over the game time that really passed: a 0.01 s step that
        // took 0.02 s gives 0.5, and playback then advances half as many frames per second there.
        CaptureFrame(Time::FixedDeltaTime() / (levelTime - _timeBuffer));
        _timeBuffer = levelTime;
    }
    _recording = 0;
    DropEventCapture();
}

void ReplayManager::CaptureFrame(float time) {
    ActiveReplay.AddFrame(time);
    for (std::size_t i = 0; i < Characters.size(); ++i) {
        const Wrestler* wrestler = Characters[i].Get();
        if (!wrestler) continue;
        // The actor id is the index in Characters, not a running count: with slot 1 empty, slots 0
        // and 2 still record as 0 and 2.
        ActiveReplay.AddActor(static_cast<std::int32_t>(i), wrestler->Health->Health());
        for (const auto& part : wrestler->BodyParts->BodyParts) {
            if (!part || !part->Body) {
                ActiveReplay.AddLimb({});  // keeps the later parts at their own index
                continue;
            }
            const runtime::physics::RigidBody& body = *part->Body;
            ActiveReplay.AddLimb({.IsCut = part->IsCut, .Pain = part->Pain, .Position = body.Position(),
                                  .Rotation = runtime::EulerAngles(body.Rotation())});
        }
    }
}

void ReplayManager::SoundCaught(const std::string& sound, bool wait, bool oneShot, float volume, float pitch) {
    // Record goes false while the last wait still runs; sounds raised in that gap are dropped
    // although the handler is still attached.
    if (!Instance || !Instance->Record) return;
    Instance->ActiveReplay.AddSound(SoundEvent(sound, wait, oneShot, volume, pitch));
}

void ReplayManager::BloodCaught(float magnitude, runtime::Vector3 point, runtime::Vector3 normal) {
    if (!Instance || !Instance->Record) return;
    Instance->ActiveReplay.AddBlood(BloodEvent(magnitude, point, normal));
}

void ReplayManager::OpenReplay(Replay replay) {
    for (std::size_t frame = 0; frame < replay.FrameCount(); ++frame)
        for (const ActorState& state : replay.ActorStates(frame)) {
            // The range test comes first because the id indexes Characters. Fewer body parts than
            // the fighter has are accepted, since playback moves just the recorded ones.
            const bool known = state.ActorId >= 0 && static_cast<std::size_t>(state.ActorId) < Characters.size() &&
                               Characters[state.ActorId];
            if (!known || state.LimbCount > Characters[state.ActorId]->BodyParts->BodyParts.size())
                throw ReplayFileError(fmt::format("frame {} shows fighter {} with {} body parts, which this match lacks",
                                                  frame, state.ActorId, state.LimbCount));
        }
    Record = false;
    StopRecordingRoutine();
    ActiveReplay = std::move(replay);
    _opened = true;
    PlaybackFrame = _frameBuffer = 0;
    CurrentFrame = _eventFrame = 0;
    StartPlaying();
}

}  // namespace Assets::Scripts
