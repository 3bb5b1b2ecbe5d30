#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, high-DPI aware, resizable, with a
// fullscreen toggle (F11). Fullscreen covers the whole display, whatever the windowed size; the
// windowed size is kept for the way back. Its events (game controllers too) feed Input;
// closing it asks the application to quit.
#include "runtime/core/Event.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace runtime::render {

/// The window or its GL context could not be made; the message is one line for the user.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int Width = 1280;   ///< windowed size, screen coordinates (px at 100 % scale)
    int Height = 720;
    bool Fullscreen = false;
    bool VSync = true;
    bool Hidden = false;  ///< for tests and screenshots: render without showing it
    /// Draw with no window on any screen and no display needed (SDL's off-screen video driver;
    /// a hidden window where that cannot draw).
    bool Offscreen = false;
    int Samples = 4;      ///< multisampling of the window's image (0 for none; falls back to none)
    std::string Title = "Ringside";
};

class Window {
public:
    /// Opens the window; throws WindowError naming what is missing (display, GL 3.3).
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles pending window events, feeding keys, pointer and touches to Input.
    void PollEvents();
    /// True once the user closed the window.
    bool CloseRequested() const { return _closeRequested; }
    /// Shows the frame just drawn.
    void Present();

    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    /// Raised with the new state whenever fullscreen is switched (F11 included).
    Event<bool> OnFullscreenChanged;
    /// The size the window has when not fullscreen, screen coordinates; applied at once when
    /// windowed, else on the way back.
    void SetWindowedSize(int width, int height);
    int WindowedWidth() const { return _windowedWidth; }
    int WindowedHeight() const { return _windowedHeight; }
    /// Whether presenting waits for the display (then no frame limiter is needed).
    bool VSync() const { return _vsync; }
    /// Asks for presenting to wait for the display, or not; VSync() says what the driver gave.
    void SetVSync(bool vsync);
    /// Drawable size, px (differs from the window size on high-DPI screens).
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }

private:
    void Open(const WindowOptions& options, bool hidden);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _closeRequested = false;
    bool _fullscreen = false;
    bool _vsync = false;
    int _windowedWidth = 0;
    int _windowedHeight = 0;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    void RefreshSize();
    void PlaceWindowed();
};

}  // namespace runtime::render
