#pragma once
// Which GL context GPU objects belong to. Textures, meshes and shaders remember the generation
// they were made in: a mismatch means "make it again", and nothing is deleted once the context
// that owned it has gone.
namespace runtime::render::gpu {

/// Generation of the live context; 0 when there is none.
unsigned long Generation();
void ContextCreated();
void ContextDestroyed();
/// Whether a GPU object made in `generation` can still be used and deleted.
inline bool Owns(unsigned long generation) { return generation != 0 && generation == Generation(); }

}  // namespace runtime::render::gpu
