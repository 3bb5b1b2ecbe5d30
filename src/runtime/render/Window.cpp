/*
 * Opens an SDL window with a GL context and turns SDL's events into calls on Input, Screen and the
 * window's own state. The constructor goes through Open, which either finishes completely or
 * undoes its steps and throws. After that the frame loop calls PollEvents and Present. The
 * drawable size, refreshed on each size change, feeds both Screen and the conversion of pointer
 * positions. Fullscreen switches from F11 or from callers share SetFullscreen, which returns to
 * the stored windowed size.
 */
#include "runtime/render/Window.h"

#include "runtime/app/ApplicationFocus.h"
#include "runtime/core/Log.h"
#include "runtime/input/GameControllers.h"
#include "runtime/input/Input.h"
#include "runtime/render/GpuContext.h"
#include "runtime/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <array>

namespace runtime::render {

namespace {

constexpr int kMaxFingers = 10;

// The number is carried over unchanged, so KeyCode values have to match SDL scancodes. Zero and
// codes from KeyCodeCount up become None.
input::KeyCode ToKey(SDL_Scancode scancode) {
    const int code = static_cast<int>(scancode);
    return code > 0 && code < input::KeyCodeCount ? static_cast<input::KeyCode>(code) : input::KeyCode::None;
}

// Where display `index` lies on the desktop, screen coordinates (the first display when unknown).
SDL_Rect DisplayBounds(int index) {
    // These values remain when SDL cannot tell, so callers still get a usable rectangle.
    SDL_Rect bounds{0, 0, 1280, 720};
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0)
        Log::Warn("render", "display size unknown ({}); using {}x{}", SDL_GetError(), bounds.w, bounds.h);
    return bounds;
}

// SDL numbers the buttons left, middle, right, whereas Input takes 0 left, 1 right, 2 middle.
// Other buttons give -1, which PollEvents drops.
int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // SDL finger ids are arbitrary 64-bit numbers; touches get small ids from 1 by slot.
    std::array<SDL_FingerID, kMaxFingers> fingers{};
    // Decides whether an entry of fingers counts; the id alone cannot, as it may hold a leftover
    // or initial value.
    std::array<bool, kMaxFingers> fingerUsed{};
    input::GameControllers controllers;

    // Returns the slot already held by this finger, else the lowest free one if claim is set, else
    // -1. Fingers 7001 and 7002 get slots 0 and 1; once 7001 lifts, a new finger 9000 gets slot 0.
    // With all slots taken, a further finger gets -1.
    int FingerSlot(SDL_FingerID id, bool claim) {
        for (int i = 0; i < kMaxFingers; ++i)
            if (fingerUsed[std::size_t(i)] && fingers[std::size_t(i)] == id) return i;
        if (!claim) return -1;
        for (int i = 0; i < kMaxFingers; ++i)
            if (!fingerUsed[std::size_t(i)]) {
                fingerUsed[std::size_t(i)] = true;
                fingers[std::size_t(i)] = id;
                return i;
            }
        return -1;
    }
};

Window::Window(const WindowOptions& options) : _impl(std::make_unique<Impl>()) {
    if (options.Offscreen) {
        // A driver the user chose in SDL_VIDEODRIVER stays chosen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        try {
            Open(options, true);
            return;
        } catch (const WindowError& e) {
            Log::Warn("render", "off-screen drawing is not available ({}); drawing into a hidden window", e.what());
        }
        // The failed Open has already released the video subsystem, so the next attempt starts it
        // afresh and can pick another driver.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    Open(options, options.Hidden || options.Offscreen);
}

// Runs inside the constructor, where a throw means the destructor will not run. Each failure path
// therefore releases by hand what was made so far, which also lets the constructor call Open a
// second time.
void Window::Open(const WindowOptions& options, bool hidden) {
    // Stops SDL from making touches out of mouse input. The reverse, mouse events made from
    // touches, is filtered out in PollEvents.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(fmt::format("no display: the video system could not start ({}); run with --headless",
                                      SDL_GetError()));
    // GL attributes take effect when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Stored even when starting in fullscreen, so that the first switch back has a size to return
    // to.
    _windowedWidth = options.Width;
    _windowedHeight = options.Height;
    // Made at the display's size from the start: without a window manager nobody else would
    // grow it, and the frame would fill only a corner.
    const SDL_Rect place = options.Fullscreen ? DisplayBounds(0)
                                              : SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED),
                                                         options.Width, options.Height};
    // The sample attributes are set again on each call, because the second attempt must ask for a
    // window without multisampling.
    const auto create = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        return SDL_CreateWindow(options.Title.c_str(), place.x, place.y, place.w, place.h, flags);
    };
    _impl->window = create(options.Samples);
    if (!_impl->window && options.Samples > 0) _impl->window = create(0);
    if (!_impl->window) {
        // Copied before the clean-up, since further SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("no window: {}; run with --headless", why));
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    // epoxy gives the version as major × 10 + minor, so 33 is GL 3.3. The check needs the context
    // current, which SDL_GL_CreateContext has done.
    if (!_impl->context || epoxy_gl_version() < 33) {
        const std::string why = _impl->context ? fmt::format("only GL {}", epoxy_gl_version()) : SDL_GetError();
        if (_impl->context) SDL_GL_DeleteContext(_impl->context);
        SDL_DestroyWindow(_impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("no OpenGL 3.3 core context ({}); run with --headless", why));
    }
    gpu::ContextCreated();
    SetVSync(options.VSync);
    _fullscreen = options.Fullscreen;
    // Gives Screen its real size before the constructor returns; no resize event has to arrive
    // first.
    RefreshSize();
    Log::Info("render", "window {}x{} px, {}, vsync {}", _pixelWidth, _pixelHeight,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), _vsync ? "on" : "off");
}

Window::~Window() {
    // Announced while the context still exists; then the context goes before its window, and the
    // window before the video subsystem.
    gpu::ContextDestroyed();
    SDL_GL_DeleteContext(_impl->context);
    SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(_impl->window, &_pixelWidth, &_pixelHeight);
    Screen::SetSize(_pixelWidth, _pixelHeight);
}

void Window::SetFullscreen(bool fullscreen) {
    // Asking for the present state does nothing and raises no event.
    if (fullscreen == _fullscreen) return;
    SDL_Window* window = _impl->window;
    // The window is sized and placed by hand too: a window manager does it anyway, and
    // without one the fullscreen request alone changes nothing on the screen.
    if (fullscreen) {
        const SDL_Rect display = DisplayBounds(SDL_GetWindowDisplayIndex(window));
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("render", "fullscreen switch failed ({}); staying as it is", SDL_GetError());
        // The window was already stretched over the display above, so a failed switch has to
        // shrink it back. The stored state stays and no event is raised.
        if (fullscreen) PlaceWindowed();
        return;
    }
    _fullscreen = fullscreen;
    if (!fullscreen) PlaceWindowed();
    RefreshSize();
    // Raised last, so handlers already see the new state and pixel size.
    OnFullscreenChanged.RaiseGuarded("render", fullscreen);
}

void Window::SetWindowedSize(int width, int height) {
    _windowedWidth = width;
    _windowedHeight = height;
    // In fullscreen the size is only remembered; SetFullscreen applies it on the way back.
    if (_fullscreen) return;
    PlaceWindowed();
    RefreshSize();
}

void Window::PlaceWindowed() {
    SDL_SetWindowSize(_impl->window, _windowedWidth, _windowedHeight);
    SDL_SetWindowPosition(_impl->window, int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED));
}

void Window::SetVSync(bool vsync) {
    // Becomes true only if vsync was asked for and the driver accepted it; otherwise the interval
    // is set to 0 below.
    _vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!_vsync) SDL_GL_SetSwapInterval(0);
}

void Window::PollEvents() {
    using input::Input;
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_impl->window, &windowWidth, &windowHeight);
    // Mouse coordinates come in window units from the top; Input wants drawable px from the bottom.
    const auto toPixels = [&](int x, int y) {
        // With a 1280 × 720 window and a 2560 × 1440 drawable, both factors are 2, so mouse (100,
        // 50) becomes (200, 1340).
        const float sx = float(_pixelWidth) / float(windowWidth), sy = float(_pixelHeight) / float(windowHeight);
        return Vector2(float(x) * sx, float(_pixelHeight) - float(y) * sy);
    };
    const auto fingerPixels = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window from the top left: (0.25, 0.25)
        // becomes (640, 1080) on a 2560 × 1440 drawable.
        return Vector2(x * float(_pixelWidth), (1 - y) * float(_pixelHeight));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the controllers take goes no further.
        if (_impl->controllers.Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT: _closeRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
                // Key releases go to another window once focus is lost, so held keys would
                // otherwise stay down. This comes before the focus handlers run.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::InjectReleaseAll();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplicationFocus::OnChanged.Raise(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplicationFocus::OnChanged.Raise(true);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored, or holding F11 would flip the mode back and forth. The key
                // still reaches Input as well.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
                Input::InjectKeyDown(ToKey(e.key.keysym.scancode), e.key.repeat != 0);
                break;
            case SDL_KEYUP: Input::InjectKeyUp(ToKey(e.key.keysym.scancode)); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectPointer(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || ToButton(e.button.button) < 0) break;
                // The pointer is moved first, so the press or release counts at the place of the
                // click.
                Input::InjectPointer(toPixels(e.button.x, e.button.y));
                Input::InjectPointerButton(ToButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports opposite signs; negating them gives both settings the
                // same meaning.
                Input::InjectScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. Motion or lifting of a finger without
                // one yields -1 and is dropped, as are fingers beyond kMaxFingers.
                const int slot = _impl->FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                const auto phase = e.type == SDL_FINGERDOWN   ? input::TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? input::TouchPhase::Ended
                                                            : input::TouchPhase::Moved;
                Input::InjectTouch(slot + 1, phase, fingerPixels(e.tfinger.x, e.tfinger.y));
                // Freed only after the Ended touch was sent with its id; the next finger may then
                // reuse the slot.
                if (e.type == SDL_FINGERUP) _impl->fingerUsed[std::size_t(slot)] = false;
                break;
            }
            default: break;
        }
    }
}

void Window::Present() { SDL_GL_SwapWindow(_impl->window); }

}  // namespace runtime::render
