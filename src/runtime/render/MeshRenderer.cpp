/*
 * Lists the renderer in a shared registry from being enabled until it is disabled.
 */
#include "runtime/render/MeshRenderer.h"

#include "runtime/render/RenderRegistry.h"

namespace runtime::render {

void MeshRenderer::OnEnable() { RenderRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { RenderRegistry<MeshRenderer>::Remove(this); }

}  // namespace runtime::render
