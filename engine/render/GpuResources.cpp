/*
 * Keeps one non-owning pointer, null until set; Mesh's destructor checks it before releasing.
 */
#include "engine/render/GpuResources.h"

namespace engine::gpu {
namespace {
GpuResourceOwner* gOwner = nullptr;
}
void setOwner(GpuResourceOwner* owner) { gOwner = owner; }
GpuResourceOwner* owner() { return gOwner; }
}  // namespace engine::gpu
