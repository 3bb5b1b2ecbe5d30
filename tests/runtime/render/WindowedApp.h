#pragma once
// An application with a hidden window (and so a GL context) for one test, its settings store in
// a fresh temporary folder. Without a display the constructor throws render::WindowError.
#include "runtime/app/Application.h"

#include <filesystem>
#include <memory>

namespace fixtures {

class WindowedApp {
public:
    WindowedApp(int widthPx, int heightPx);
    ~WindowedApp();

    runtime::Application& App() { return *_app; }
    /// Runs `count` frames of `dt` seconds.
    void Frames(long count, float dt = 0.01f) { _app->RunFrames(count, dt); }

private:
    std::filesystem::path _folder;
    std::unique_ptr<runtime::Application> _app;
};

}  // namespace fixtures

/// Opens `app` (a std::unique_ptr<fixtures::WindowedApp>) or skips the test with the reason.
#define OPEN_WINDOW_OR_SKIP(app, width, height)                                          \
    try {                                                                               \
        app = std::make_unique<fixtures::WindowedApp>(width, height);                   \
    } catch (const runtime::render::WindowError& e) {                                   \
        GTEST_SKIP() << "no display server to draw on: " << e.what();                   \
    }
