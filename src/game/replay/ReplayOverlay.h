#pragma once
// The replay screen's moving parts: the whole-screen scrub area, handed to the replay manager
// when the screen opens; the bar and time that show where the playback stands; and the record
// button, hidden once screen recording has turned out not to work. Closing the screen ends a
// scrub or a recording still held. Lives on the object of the replay screen's canvas group.
#include "runtime/core/Component.h"

namespace runtime::ui {
class EventTrigger;
class Image;
class Text;
}  // namespace runtime::ui

namespace Assets::Scripts {

class ReplayOverlay : public runtime::Component {
public:
    runtime::Ref<runtime::ui::EventTrigger> ScrubZone;  ///< entry 0 begins a scrub, entry 1 ends it
    runtime::Ref<runtime::ui::Image> Progress;          ///< filled to the playback position
    runtime::Ref<runtime::ui::Text> TimeLabel;          ///< "position / length s" of the recording
    runtime::Ref<runtime::Object> RecordButton;         ///< shown while GameUI::RecordingSupported

    /// Playback position as a share of the recording, 0..1 (0 with nothing to play).
    static float PlaybackShare();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace Assets::Scripts
