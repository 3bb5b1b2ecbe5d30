/*
 * Runs a real application behind a hidden window, without waiting for vertical sync, over a
 * temporary data folder. The folder is made before the application and removed after it.
 */
#include "runtime/render/WindowedApp.h"

#include "fixtures/HeadlessApp.h"

namespace fixtures {

WindowedApp::WindowedApp(int widthPx, int heightPx) : _folder(MakeTempFolder()) {
    runtime::render::WindowOptions window;
    window.Width = widthPx;
    window.Height = heightPx;
    window.Hidden = true;
    window.VSync = false;
    try {
        _app = std::make_unique<runtime::Application>(
            runtime::ApplicationOptions{.Headless = false, .DataDirectory = _folder}, window);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the folder is
        // removed here. The exception goes on to the caller, where the skip macro catches
        // WindowError.
        std::filesystem::remove_all(_folder);
        throw;
    }
}

WindowedApp::~WindowedApp() {
    // The application goes first, since its data directory is the folder being deleted. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    _app.reset();
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

}  // namespace fixtures
