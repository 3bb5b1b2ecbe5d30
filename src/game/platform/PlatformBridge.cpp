/*
 * Returns early when an AndroidUtils is found, so a repeated call adds nothing; otherwise a single
 * new object gets the activity, the bridge and the toast.
 */
#include "game/platform/PlatformBridge.h"

#include "game/platform/AndroidUtils.h"
#include "game/platform/Toast.h"
#include "runtime/core/Object.h"
#include "runtime/core/Scene.h"
#include "runtime/device/DeviceActivity.h"

void EnsureAndroidUtils(runtime::Scene& scene) {
    if (runtime::Object::FindObjectOfType<AndroidUtils>(true)) return;
    // The activity calls back by this name.
    runtime::Object& holder = scene.CreateObject("AndroidUtils");
    holder.AddComponent<runtime::device::DeviceActivity>();
    holder.AddComponent<AndroidUtils>();
    holder.AddComponent<Toast>();
}
