#pragma once
// A directional light shining along its object's forward (+z) axis, with soft shadows from a
// shadow map fitted around the shadow casters. The first enabled light lights the scene.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace runtime::render {

enum class LightShadows { None, Soft };

class Light : public Component {
public:
    Color LightColor{1, 0.97f, 0.92f, 1};
    float Intensity = 1;
    LightShadows Shadows = LightShadows::Soft;
    /// 0 (no darkening) .. 1 (shadowed areas get only ambient light).
    float ShadowStrength = 0.85f;
    /// Radius around the casters' centre that the shadow map covers, m.
    float ShadowDistance = 12;
    /// Shadow map size, px.
    int ShadowResolution = 2048;

    /// The light of the scene (first enabled), or nullptr.
    static Light* Main();
    Vector3 Direction() const { return GetTransform().Forward(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace runtime::render
