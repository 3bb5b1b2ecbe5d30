/*
 * Gives every new context a fresh number, so objects from a destroyed one never match.
 */
#include "runtime/render/GpuContext.h"

namespace runtime::render::gpu {

namespace {
unsigned long live = 0;
unsigned long last = 0;
}  // namespace

unsigned long Generation() { return live; }
void ContextCreated() { live = ++last; }
void ContextDestroyed() { live = 0; }

}  // namespace runtime::render::gpu
