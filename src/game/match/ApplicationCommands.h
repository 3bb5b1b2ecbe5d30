#pragma once
// What scene-bound buttons may ask of the application.
#include "runtime/core/Component.h"

#include <string>

namespace Assets::Scripts {

class ApplicationCommands : public runtime::Component {
public:
    /// Opens `url` with the desktop's handler (the browser).
    void OpenURL(const std::string& url);
    /// Ends the application after this frame.
    void Quit();
    /// Replaces the current scene by `sceneName`.
    void LoadScene(const std::string& sceneName);
};

}  // namespace Assets::Scripts
