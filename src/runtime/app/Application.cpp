#include "runtime/app/Application.h"

#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"
#include "runtime/storage/StoreMigration.h"
#include "runtime/ui/EventSystem.h"

#include <chrono>
#include <stdexcept>

namespace runtime {

Application* Application::s_instance = nullptr;

static UserDirectories ChooseDirectories(const ApplicationOptions& options) {
    return options.DataDirectory.empty() ? UserDirectories::FromEnvironment() : UserDirectories::AllIn(options.DataDirectory);
}

// Earlier versions kept the store among the user's data.
static std::filesystem::path StoreFile(const ApplicationOptions& options, const UserDirectories& directories) {
    const std::filesystem::path file = directories.Config / "prefs.sqlite";
    if (options.DataDirectory.empty()) MoveStoreOnce(directories.Data / "prefs.sqlite", file);
    return file;
}

static render::WindowOptions OfflineWindow(render::WindowOptions window) {
    window.Offscreen = true;
    window.VSync = false;
    window.Fullscreen = false;
    return window;
}

Application::Application(ApplicationOptions options, render::WindowOptions window, const WindowSettler& settle)
    : _options(std::move(options)),
      _directories(ChooseDirectories(_options)),
      _audio(_options.Headless || _options.Offline ? audio::AudioOutput::Rendered : audio::AudioOutput::Speakers),
      _store(StoreFile(_options, _directories)) {
    if (s_instance) throw std::logic_error("only one Application may exist at a time");
    Time::Reset();
    input::Input::Reset();
    render::RenderSettings::Reset();
    if (!_options.Headless) {
        if (settle) settle(window);
        _window = std::make_unique<render::Window>(_options.Offline ? OfflineWindow(window) : window);
        _renderer = std::make_unique<render::Renderer>(*_window);
    }
    s_instance = this;
}

Application::~Application() {
    _scenes.DestroyEverything();
    _renderer.reset();
    _store.Save();
    s_instance = nullptr;
}

Application& Application::Instance() {
    if (!s_instance) throw std::logic_error("no Application exists");
    return *s_instance;
}

void Application::Frame(float realDt, bool draw) {
    // 1. Time.
    Time::BeginFrame(realDt);
    // 2. Input: window events, then this frame's down/up sets from the queued events.
    if (_window) {
        _window->PollEvents();
        if (_window->CloseRequested()) Quit();
    }
    input::Input::BeginFrame();
    // The interface takes its pointer events (and its keys) before any update reads input.
    ui::EventSystem::RouteAll();
    // Network messages and discovery answers are input too: handled here, on the main thread.
    if (auto* network = net::NetworkManager::Instance(); network && network->IsActiveAndEnabled()) network->Poll();
    // 3. Fixed-rate callbacks; physics is never stepped here.
    while (Time::TakeFixedStep()) {
        _scenes.FixedUpdateAll();
        _routines.Resume(RoutineRunner::Phase::Fixed);
    }
    // 4. Start, then per-frame callbacks (the Clock steps physics from its own).
    _scenes.RunPendingStarts();
    _scenes.UpdateAll();
    // 5. Routines.
    _routines.Resume(RoutineRunner::Phase::Frame);
    // 6. Late callbacks.
    _scenes.LateUpdateAll();
    // 7. Render, post-render hooks and the overlay; headless frames draw nothing.
    if (_renderer && draw) {
        _renderer->RenderFrame();
        if (!_screenshotFile.empty()) {
            _renderer->SaveScreenshot(_screenshotFile);
            _screenshotFile.clear();
        }
        _window->Present();
    }
    // 8. End-of-frame routines.
    _routines.Resume(RoutineRunner::Phase::EndOfFrame);
    // 9. Deferred destruction, then scene loads.
    _scenes.FlushDestroyed();
    _scenes.ProcessLoads();
    // 10. Frame-rate limiter, unless presenting already waits for the display; headless and
    // offline frames run flat out.
    if (_window && !_window->VSync() && !_options.Offline) _limiter.Wait(Time::TargetFrameRate());
}

void Application::RunFrames(long count, float realDt) {
    for (long i = 0; i < count && !_quitRequested; ++i) Frame(realDt);
}

void Application::Run(long maxFrames) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has nothing to measure
    for (long i = 0; (maxFrames < 0 || i < maxFrames) && !_quitRequested; ++i) {
        Frame(dt);
        const Clock::time_point now = Clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
    }
}

void Application::RequestScreenshot(std::filesystem::path file) {
    if (!_renderer) throw std::logic_error("screenshots need a window; this application is headless");
    _screenshotFile = std::move(file);
}

}  // namespace runtime
