#pragma once
// The backend that holds GPU copies of textures and meshes learns here when a CPU object
// dies, so it can free the copy. Without a GPU backend nothing is registered.
namespace engine {

class Texture;
class Mesh;

class GpuResourceOwner {
public:
    virtual ~GpuResourceOwner() = default;
    // Called from the object's destructor while its gpu slot is still readable.
    virtual void releaseTexture(const Texture& texture) = 0;
    virtual void releaseMesh(const Mesh& mesh) = 0;
};

namespace gpu {
void setOwner(GpuResourceOwner* owner);
GpuResourceOwner* owner();
}  // namespace gpu

}  // namespace engine
