#pragma once
// Scene objects switched on or removed by the platform the game runs on: phone-only touch
// controls go on a desktop build, desktop-only hints go on a phone.
#include "runtime/core/Component.h"

#include <vector>

namespace Assets::Scripts {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class CrossplatformSetup : public runtime::Component {
public:
    struct PlatformSetup {
        std::vector<RuntimePlatform> Platforms;
        /// Exist only on those platforms: switched on there, destroyed elsewhere.
        std::vector<runtime::Ref<runtime::Object>> ExclusiveObjects;
        std::vector<runtime::Ref<runtime::Object>> ObjectsToActivate;
        std::vector<runtime::Ref<runtime::Object>> ObjectsToDestroy;

        void ActivateObjects();
        void ClearObjects();
    };

    std::vector<PlatformSetup> Platforms;

    /// The platform of this build.
    static RuntimePlatform Current();
    /// Applies every setup for `platform`, in order.
    void Apply(RuntimePlatform platform);

protected:
    void OnEnable() override { Apply(Current()); }
};

}  // namespace Assets::Scripts
