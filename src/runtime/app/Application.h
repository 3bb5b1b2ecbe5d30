#pragma once
// The engine: owns every runtime service and runs the frame, in one function, in this order:
//   1 time   2 input (the interface's routing, and the network manager's poll)   3 fixed-rate callbacks   4 Start and Update   5 routines
//   6 late callbacks   7 render   8 end-of-frame routines   9 destruction and scene loads
//   10 frame-rate limiter
// Headless applications have no window and take their frame time from the caller, so whole
// matches run deterministically in tests; they never touch the video system.
#include "runtime/app/FrameLimiter.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/core/Object.h"
#include "runtime/core/RoutineRunner.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/AdServices.h"
#include "runtime/physics/World.h"
#include "runtime/render/Window.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/UserDirectories.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace runtime {

namespace render {
class Renderer;
}

struct ApplicationOptions {
    /// False opens a window and draws every frame (throws render::WindowError without a display).
    bool Headless = true;
    /// Where every file of the run lives (tests); empty for the user's XDG directories.
    std::filesystem::path DataDirectory;
    /// With a window: draw where no one sees it, mix sound without a sound card, and never wait
    /// for the display or the frame-rate target, so frames come as fast as they are made (a
    /// replay rendered to a video).
    bool Offline = false;
};

/// Settles the window's options once the settings store is open, before the window opens
/// (stored display settings under the command line's).
using WindowSettler = std::function<void(render::WindowOptions& window)>;

class Application {
public:
    /// `window` (settled by `settle`, if any) is used only when the options are not headless.
    explicit Application(ApplicationOptions options = {}, render::WindowOptions window = {}, const WindowSettler& settle = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Instance();

    /// Runs one frame of `realDt` seconds of real time; `draw` false leaves out drawing (frames
    /// of an offline render that no one sees).
    void Frame(float realDt, bool draw = true);
    /// Runs `count` frames of `realDt` each, stopping early when a quit is requested.
    void RunFrames(long count, float realDt);
    /// Runs frames with the measured real frame time until a quit is requested, or for at most
    /// `maxFrames` frames when that is not negative.
    void Run(long maxFrames = -1);
    /// Writes the next drawn frame to a PNG file (windowed only; throws std::logic_error headless).
    void RequestScreenshot(std::filesystem::path file);

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool Headless() const { return _options.Headless; }
    /// Replays, the clip gallery and the app's persistent files.
    const std::filesystem::path& DataDirectory() const { return _directories.Data; }
    const UserDirectories& Directories() const { return _directories; }
    /// The window, or nullptr when headless.
    render::Window* GetWindow() const { return _window.get(); }

private:
    ApplicationOptions _options;
    UserDirectories _directories;
    bool _quitRequested = false;
    std::filesystem::path _screenshotFile;
    FrameLimiter _limiter;
    // The window outlives everything that holds GPU objects; the renderer lives inside it.
    std::unique_ptr<render::Window> _window;
    std::unique_ptr<render::Renderer> _renderer;
    // Declaration order is teardown order reversed: scenes go first, routines last.
    RoutineRunner _routines;
    physics::World _physics;
    audio::AudioDevice _audio;
    KeyValueStore _store;
    device::AdServices _adServices;
    SceneManager _scenes;
    static Application* s_instance;
};

}  // namespace runtime
