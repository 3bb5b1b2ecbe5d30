/*
 * Holds the scene-wide light and sky values as plain statics that start at the defaults below and
 * return to them on Reset.
 */
#include "runtime/render/RenderSettings.h"

namespace runtime::render {

namespace {
// Each default is named once and used by both the initialiser and Reset; a new setting needs both,
// or it would carry over into the next application.
constexpr Color kAmbientSky{0.42f, 0.46f, 0.55f, 1};
constexpr Color kAmbientGround{0.22f, 0.19f, 0.17f, 1};
constexpr float kAmbientIntensity = 1;
constexpr Color kSkyTop{0.06f, 0.07f, 0.12f, 1};
constexpr Color kSkyHorizon{0.28f, 0.30f, 0.40f, 1};
constexpr Color kSkyBottom{0.04f, 0.04f, 0.05f, 1};
}  // namespace

Color RenderSettings::AmbientSkyColor = kAmbientSky;
Color RenderSettings::AmbientGroundColor = kAmbientGround;
float RenderSettings::AmbientIntensity = kAmbientIntensity;
Color RenderSettings::SkyTopColor = kSkyTop;
Color RenderSettings::SkyHorizonColor = kSkyHorizon;
Color RenderSettings::SkyBottomColor = kSkyBottom;

void RenderSettings::Reset() {
    AmbientSkyColor = kAmbientSky;
    AmbientGroundColor = kAmbientGround;
    AmbientIntensity = kAmbientIntensity;
    SkyTopColor = kSkyTop;
    SkyHorizonColor = kSkyHorizon;
    SkyBottomColor = kSkyBottom;
}

}  // namespace runtime::render
