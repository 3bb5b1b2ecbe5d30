/*
 * On enable, each setup either activates its objects or, when the platform is not in its list,
 * destroys its exclusive ones.
 */
#include "game/match/CrossplatformSetup.h"

#include "runtime/core/Object.h"

#include <algorithm>

namespace Assets::Scripts {

using runtime::Object;

RuntimePlatform CrossplatformSetup::Current() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

// Destruction comes last, so an object listed both to activate and to destroy is destroyed.
void CrossplatformSetup::PlatformSetup::ActivateObjects() {
    for (auto& object : ExclusiveObjects)
        if (object) object->SetActive(true);
    for (auto& object : ObjectsToActivate)
        if (object) object->SetActive(true);
    for (auto& object : ObjectsToDestroy)
        if (object) Object::Destroy(object.Get());
}

// ObjectsToActivate and ObjectsToDestroy are left as they are on other platforms.
void CrossplatformSetup::PlatformSetup::ClearObjects() {
    for (auto& object : ExclusiveObjects)
        if (object) Object::Destroy(object.Get());
}

void CrossplatformSetup::Apply(RuntimePlatform platform) {
    for (PlatformSetup& setup : Platforms) {
        // A setup with an empty platform list matches nothing, so its exclusive objects are
        // destroyed.
        if (std::ranges::find(setup.Platforms, platform) != setup.Platforms.end())
            setup.ActivateObjects();
        else
            setup.ClearObjects();
    }
}

}  // namespace Assets::Scripts
