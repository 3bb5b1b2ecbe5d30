#pragma once
// Scene-wide lighting and backdrop: a hemisphere ambient light and the sky gradient drawn by
// cameras that clear to Skybox. Colours are sRGB.
#include "runtime/core/Math.h"

namespace runtime::render {

struct RenderSettings {
    static inline Color AmbientSkyColor{0.42f, 0.46f, 0.55f, 1};
    static inline Color AmbientGroundColor{0.22f, 0.19f, 0.17f, 1};
    static inline float AmbientIntensity = 1;
    static inline Color SkyTopColor{0.06f, 0.07f, 0.12f, 1};
    static inline Color SkyHorizonColor{0.28f, 0.30f, 0.40f, 1};
    static inline Color SkyBottomColor{0.04f, 0.04f, 0.05f, 1};
    /// Back to the defaults above (a new application).
    static void Reset();
};

}  // namespace runtime::render
