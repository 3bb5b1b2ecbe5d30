// The game window's fullscreen and windowed sizes, under the test's virtual display.
#include "runtime/render/Screen.h"
#include "runtime/render/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

using namespace runtime::render;

namespace {

TEST(GameWindow, FullscreenCoversTheDisplayWhateverTheWindowedSizeAndComesBackToIt) {
    WindowOptions options;
    options.Width = 800;
    options.Height = 600;
    options.Fullscreen = true;
    options.Hidden = true;
    options.VSync = false;
    std::unique_ptr<Window> window;
    try {
        // The constructor throws WindowError when no window can be opened, which skips the test
        // instead of failing it.
        window = std::make_unique<Window>(options);
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no display server: " << e.what();
    }
    // Asked for after the window exists, since SDL can report display bounds only while its video
    // subsystem is running.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(window->PixelWidth(), display.w);
    EXPECT_EQ(Screen::Height(), display.h) << "the cameras and canvases lay out for the display";

    // Subscribed after the window has started in fullscreen, so the list holds just the two later
    // switches: off, then on. The resize between them must add nothing.
    std::vector<bool> switches;
    window->OnFullscreenChanged.Add([&](bool on) { switches.push_back(on); });
    window->SetFullscreen(false);
    EXPECT_EQ(window->PixelWidth(), 800);
    EXPECT_EQ(Screen::Width(), 800);
    // While windowed, a new size takes effect at once and is also remembered, so going fullscreen
    // afterwards must not overwrite the 1024.
    window->SetWindowedSize(1024, 576);
    EXPECT_EQ(Screen::Height(), 576);
    window->SetFullscreen(true);
    EXPECT_EQ(Screen::Width(), display.w);
    EXPECT_EQ(window->WindowedWidth(), 1024) << "kept for the way back";
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));
}

}  // namespace
