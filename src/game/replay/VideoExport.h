#pragma once
// What the end screen's "Save video" button does: the round just played is saved as a replay
// and rendered into a video by a second copy of the game, off-screen and at a lower priority,
// while this one plays on. The button's label shows how far it has got; the finished video goes
// into the gallery as a clip and a toast says where, or why it did not. One video at a time; it
// carries on across rounds and menus, and is stopped, its unfinished file removed, if the game
// ends first.
#include "runtime/app/ChildProcess.h"
#include "runtime/core/Component.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::ui {
class Text;
}

namespace Assets::Scripts {

class VideoExport : public runtime::Component {
public:
    /// The live exporter, made on first use on an object that survives scene changes.
    static VideoExport& Instance();

    /// Starts a video of the replay manager's round, its progress shown in `label` (the button's
    /// text) while that exists. Returns the message toasted when it cannot start; empty when it
    /// started, or when a video is being made already.
    std::string Start(runtime::ui::Text* label);
    bool Running() const { return _render.has_value(); }

    /// The program that renders: this game's own executable unless set.
    std::filesystem::path Program;

    static constexpr std::string_view ButtonLabel = "Save video";
    static constexpr std::string_view FailedMessage = "Video not saved: ";

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(int exitCode);
    void Show(const std::string& label);

    std::optional<runtime::ChildProcess> _render;
    runtime::Ref<runtime::ui::Text> _label;
    std::filesystem::path _video;  ///< where the render writes, beside the recorder's clip
};

}  // namespace Assets::Scripts
