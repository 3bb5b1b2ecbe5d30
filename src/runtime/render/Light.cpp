/*
 * Keeps enabled lights in a registry, whose first entry serves as the scene's main light.
 */
#include "runtime/render/Light.h"

#include "runtime/render/RenderRegistry.h"

namespace runtime::render {

Light* Light::Main() { return RenderRegistry<Light>::First(); }
void Light::OnEnable() { RenderRegistry<Light>::Add(this); }
void Light::OnDisable() { RenderRegistry<Light>::Remove(this); }

}  // namespace runtime::render
