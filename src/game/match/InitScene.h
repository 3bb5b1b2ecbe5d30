#pragma once
// The loader scene: caps the resolution, then loads the menu in the background and shows how
// far the load has come.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <memory>
#include <string>

namespace runtime {
struct AsyncOperation;
}
namespace runtime::ui {
class Image;
class Text;
}

namespace Assets::Scripts {

class InitScene : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    struct Resolution {
        int Width = 0;   ///< px
        int Height = 0;  ///< px
        bool operator==(const Resolution&) const = default;
    };

    runtime::Ref<runtime::ui::Text> LoadingText;
    /// Filled to the load's progress, when set.
    runtime::Ref<runtime::ui::Image> ProgressBar;
    std::string SceneToLoad = "Menu";
    /// The loading screen stays up at least this long, s of real time, so that it reads.
    float MinimumShowTime = 0;

    /// The screen size after the cap: at most 720 lines, the width scaled with it and truncated.
    static Resolution CappedResolution(Resolution screen);
    /// "Loading... " and the progress (0..1) as a whole percentage.
    static std::string ProgressText(float progress);

    void OnStart() override;
    void OnUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<runtime::AsyncOperation> _loading;
    runtime::EventHandle _onUpdate = 0;
    float _shownFor = 0;  // s of real time
};

}  // namespace Assets::Scripts
