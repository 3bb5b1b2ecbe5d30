#pragma once
// Scene-wide lighting and backdrop: a hemisphere ambient light and the sky gradient drawn by
// cameras that clear to Skybox. Colours are sRGB.
#include "runtime/core/Math.h"

namespace runtime::render {

struct RenderSettings {
    static Color AmbientSkyColor;     ///< light from above
    static Color AmbientGroundColor;  ///< light from below
    static float AmbientIntensity;
    static Color SkyTopColor;
    static Color SkyHorizonColor;
    static Color SkyBottomColor;
    /// Back to the defaults (a new application).
    static void Reset();
};

}  // namespace runtime::render
