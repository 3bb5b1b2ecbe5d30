#pragma once
// The instant replay of the match scene. Recording: once per fixed step of game time, every
// fighter's health and every body part's pose, pain and cut flag, with the sounds and blood
// bursts that followed. Playback: the fighters' bodies go kinematic and follow the frames,
// interpolated, at the game speed or scrubbed by dragging, with the events done again when the
// replay moves forward; the time scale follows the measured playback speed. The rewind runs the
// replay back to its start while the scene is left.
#include "game/replay/Replay.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace runtime::ui {
class EventTrigger;
}

namespace Assets::Scripts {

class Wrestler;

class ReplayManager : public runtime::Component {
public:
    std::vector<runtime::Ref<Wrestler>> Characters;  ///< recorded fighters; the index is the actor id
    Replay ActiveReplay;                              ///< this round's recording (or an opened file)
    bool Record = false;
    static runtime::Ref<ReplayManager> Instance;      ///< set when enabled
    /// Scrub area of the replay overlay: entry 0 begins a scrub, entry 1 ends it (scene data).
    runtime::Ref<runtime::ui::EventTrigger> ReplayControlZone;
    /// Raised where the camera must go home: a playback starts or loops (the game camera listens).
    runtime::Event<> OnCameraReset;
    bool Play = false;
    float PlaybackFrame = 0;     ///< playback position, frames (fractions interpolate)
    std::int32_t CurrentFrame = 0;
    bool LoopReplay = false;     ///< scene value
    float PlaybackSpeed = 0;     ///< scene value: factor on the game speed
    /// Scene value: a recorded round that SaveRound() did not keep is saved to
    /// ReplayFile::AutomaticFolder() when the scene is left (the oldest beyond the bound go).
    bool SaveRounds = false;

    /// A new recording (the previous one and a running recording routine are dropped); once per
    /// round. Ignored while a replay plays, so a round start does not record over an opened file.
    void StartRecording();
    /// The routine appends the frame whose wait is in progress, then ends.
    void StopRecording();
    void StartPlaying();
    /// Every body part of every fighter is moved by the replay only.
    void SetKinematic();
    /// Removes all particles, sends the camera home and clears every fighter's pain.
    void ResetPlayback();
    /// Runs the replay back to frame 0 over 3 × `speed` seconds of real time, silently.
    void ReverseReplay(float speed);
    /// Replaces ReplayControlZone, hooking the new one at once when enabled.
    void SetReplayControlZone(runtime::ui::EventTrigger* zone);
    /// Scrubbing by pointer: horizontal movement from `pressX` (px, where the pointer went down)
    /// moves the playback position, so a press at a new spot does not jump.
    void BeginScrub(float pressX);
    /// The same from wherever the pointer is now.
    void BeginScrub();
    void EndScrub() { _controlReplay = false; }
    /// One playback step; on Clock.OnUpdate while enabled.
    void OnUpdate();
    /// Saves this round's recording into ReplayFile::DefaultFolder() and returns the file; later
    /// calls, and the leave, keep to that file. Throws ReplayFileError when there is nothing to
    /// save, std::exception when the file cannot be written.
    std::filesystem::path SaveRound();
    /// Shows `replay` (from a file) in playback from its start. Throws ReplayFileError, changing
    /// nothing, when it names fighters or body parts this scene lacks.
    void OpenReplay(Replay replay);

    /// Recorded game time per real second of playback (negative backwards).
    float DeltaSpeed() const { return _deltaSpeed; }
    bool Reversing() const { return _reversing; }
    bool Scrubbing() const { return _controlReplay; }

    static void SoundCaught(const std::string& sound, bool wait, bool oneShot, float volume, float pitch);
    static void BloodCaught(float magnitude, runtime::Vector3 point, runtime::Vector3 normal);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    runtime::Routine RecordingCoroutine();
    runtime::Routine ReverseCoroutine(float seconds);
    void StopRecordingRoutine();
    void DropEventCapture();
    void HookControlZone();
    void UnhookControlZone();
    void CaptureFrame(float time);
    void ShowFighters(std::size_t frame);
    float ApplyFrame(std::size_t frame);
    void ApplyLimb(Wrestler& wrestler, std::size_t j, const ReplayLimb& from, const ReplayLimb& to, float f);
    ReplayLimb InterpolationTarget(std::size_t frame, std::size_t position, const ActorState& state, std::size_t j) const;
    /// Frames to move this step; takes the pointer's movement since the last step.
    float TakeScrubMovement();
    void ReplayEvents(std::size_t frameCount);

    float _timeBuffer = 0;     // level time of the previous captured frame, s
    double _levelStart = 0;    // game time when the scene loaded, s
    std::int32_t _eventFrame = 0;
    float _deltaSpeed = 0;
    float _frameBuffer = 0;
    bool _controlReplay = false;
    float _scrubPointerX = 0;  // px, where the mouse's scrub movement is measured from
    bool _reversing = false;
    bool _opened = false;      // ActiveReplay came from a file
    std::filesystem::path _savedTo;  // where SaveRound put this round, empty before
    runtime::RoutineId _recording = 0;
    runtime::EventHandle _onUpdate = 0;
    runtime::EventHandle _onSound = 0;
    runtime::EventHandle _onBlood = 0;
    runtime::EventHandle _scrubBegin = 0;
    runtime::EventHandle _scrubEnd = 0;
};

}  // namespace Assets::Scripts
