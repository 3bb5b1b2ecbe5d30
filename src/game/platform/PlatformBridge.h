#pragma once
// Brings up the persistent "AndroidUtils" object once per run: the device activity, the bridge
// to it and the toast that shows the activity's messages.
namespace runtime {
class Scene;
}

/// Adds the object to `scene` unless a bridge already exists (it then outlives the scene).
void EnsureAndroidUtils(runtime::Scene& scene);
