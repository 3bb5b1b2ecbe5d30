#pragma once
// The game's own scenes in a headless application, driven like a player would: frames, keys
// and mouse clicks on the controls of screen or world canvases.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/input/KeyCode.h"

#include <string>
#include <vector>

namespace menutest {

class Launch {
public:
    Launch();
    fixtures::HeadlessApp& App() { return _app; }
    /// Runs `count` frames of 0.01 s and returns the active scene's name after each.
    std::vector<std::string> Frames(long count);
    /// The active scene's name.
    static std::string Scene();
    /// The enabled button whose label reads `caption`, below `root` (the whole scene when null).
    static runtime::Object& Button(const std::string& caption, runtime::Object* root = nullptr);
    /// Where an element's centre shows on the screen, px (bottom-left origin).
    static runtime::Vector2 OnScreen(runtime::Object& element);
    /// Moves the mouse over `element`, presses and releases it over two frames.
    void Click(runtime::Object& element);
    void PressKey(runtime::input::KeyCode key);

private:
    fixtures::HeadlessApp _app;
};

/// Names in order with repeats folded: {"Start", "Start", "GDPR"} gives {"Start", "GDPR"}.
std::vector<std::string> Distinct(const std::vector<std::string>& names);

}  // namespace menutest
