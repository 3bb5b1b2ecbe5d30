/*
 * Makes a video of the round by running a child process on the saved replay file. Start saves the
 * round and launches the render, Update turns its output lines into a percentage on the label, and
 * Finish hands the video to the gallery or reports the reason for failure. A filled _render means
 * an export is running; it blocks a second Start and is cleared by Finish or OnDestroy, which also
 * delete the working video.
 */
#include "game/replay/VideoExport.h"

#include "game/effects/EffectRenderer.h"
#include "game/platform/AndroidUtils.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/render/Screen.h"
#include "runtime/storage/Json.h"
#include "runtime/ui/Text.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

namespace Assets::Scripts {

namespace {

constexpr std::string_view kTag = "video";

runtime::Ref<VideoExport> s_instance;

// The render's progress line: {"frame":done,"frames":total}.
std::optional<long> PercentIn(const std::string& line) {
    // Parsing without exceptions turns a line that is not JSON into a value that fails is_object,
    // so other output is ignored.
    const runtime::Json json = runtime::Json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("frame") || !json["frame"].is_number_integer() ||
        !json.contains("frames") || !json["frames"].is_number_integer())
        return std::nullopt;
    const long total = json["frames"].get<long>();
    // Integer division rounds down: 45 of 200 frames gives 22. A total of 0 gives no percentage.
    return total > 0 ? std::optional<long>(json["frame"].get<long>() * 100 / total) : std::nullopt;
}

// The render says why it failed on its last line of errors: "ringside: <why>".
std::string LastReason(const std::string& errors) {
    std::string_view text = errors;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // Trailing newlines had to go first, or the last line would be empty. Without any newline
    // left, the whole text is the last line.
    std::string_view last = text.substr(text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1);
    if (last.starts_with("ringside: ")) last.remove_prefix(10);
    return last.empty() ? std::string("the render failed") : std::string(last);
}

// Best effort: without the activity there is no one to show it to.
void Toast(const std::string& message) {
    runtime::Log::Guarded(kTag, [&] { AndroidUtils::ShowToast(message); });
}

bool FluidDrawn() {
    const auto* effects = runtime::Object::FindObjectOfType<EffectRenderer>();
    // Without an effect renderer the fluid counts as drawn, so the switch that turns it off is
    // passed only when a renderer has it off.
    return !effects || effects->RenderFluid;
}

}  // namespace

VideoExport& VideoExport::Instance() {
    if (!s_instance) {
        runtime::Object& holder = runtime::Object::Create("VideoExport");
        runtime::Object::DontDestroyOnLoad(holder);
        s_instance = &holder.AddComponent<VideoExport>();
    }
    return *s_instance;
}

std::string VideoExport::Start(runtime::ui::Text* label) {
    // An empty result means either a successful start or an export already running, which keeps
    // its own label.
    if (_render) return {};
    std::string failure;
    try {
        auto* activity = runtime::device::DeviceActivity::Current();
        if (!activity) throw std::runtime_error("there is no gallery to save it to");
        if (!ReplayManager::Instance) throw std::runtime_error("there is no replay in this scene");
        // The child process reads the replay from disk, so the round must be saved before the
        // launch; a round already saved reuses its file.
        const std::filesystem::path replay = ReplayManager::Instance->SaveRound();
        _video = activity->RecordingFile().parent_path() / "Render.mp4";
        // The size of a recorded clip on this screen.
        const AndroidUtils::VideoSetup size = AndroidUtils::ForScreen(runtime::render::Screen::Width(), runtime::render::Screen::Height());
        std::vector<std::string> arguments{"--replay", replay.string(), "--render-video", _video.string(), "--window",
                                           fmt::format("{}x{}", size.Width, size.Height)};
        if (!FluidDrawn()) arguments.emplace_back("--no-fluid");
        _render.emplace(Program.empty() ? runtime::ChildProcess::OwnExecutable() : Program, arguments,
                        runtime::ChildProcess::Errors::Kept, runtime::ChildProcess::Priority::Lower);
        _label = label;
        Show("Saving 0 %");
        runtime::Log::Info(kTag, "making a video of {} in {}", replay.string(), _video.string());
    } catch (const std::exception& e) {
        failure = std::string(FailedMessage) + e.what();
        runtime::Log::Warn(kTag, "{}", failure);
        Toast(failure);
    }
    return failure;
}

void VideoExport::Update() {
    if (!_render) return;
    // Output is read before the exit check because Finish clears _render, after which nothing can
    // be read from it.
    for (const std::string& line : _render->ReadLines())
        if (const auto percent = PercentIn(line)) Show(fmt::format("Saving {} %", *percent));
    if (const std::optional<int> exitCode = _render->Poll()) Finish(*exitCode);
}

void VideoExport::Finish(int exitCode) {
    std::string message;
    if (exitCode == 0) {
        try {
            auto* activity = runtime::device::DeviceActivity::Current();
            if (!activity) throw std::runtime_error("there is no gallery to save it to");
            const std::filesystem::path clip = activity->SaveToGallery(_video);
            message = AndroidUtils::SavedClipMessage(clip);
            runtime::Log::Guarded(kTag, [&] { AndroidUtils::RefreshGallery(clip.string()); });
        } catch (const std::exception& e) {
            message = std::string(FailedMessage) + e.what();
        }
    } else {
        // This may refer to text held by the render, so the message is built before _render is
        // reset.
        const std::string& errors = _render->ReadErrors();
        runtime::Log::Warn(kTag, "the render ended with {}:\n{}", exitCode, errors);
        message = std::string(FailedMessage) + LastReason(errors);
    }
    _render.reset();
    std::error_code ec;
    // Done after success and failure alike. The error_code form does not throw, so the label and
    // the toast still follow.
    std::filesystem::remove(_video, ec);
    Show(std::string(ButtonLabel));
    runtime::Log::Info(kTag, "{}", message);
    Toast(message);
}

void VideoExport::Show(const std::string& label) {
    // Start accepts a null label; the export then runs without showing progress.
    if (_label) _label->SetText(label);
}

void VideoExport::OnDestroy() {
    if (!_render) return;
    _render.reset();  // stops the render and waits for it to clean up
    std::error_code ec;
    // Deleted only after the render has stopped, since a running one could still be writing the
    // file.
    std::filesystem::remove(_video, ec);
}

}  // namespace Assets::Scripts
