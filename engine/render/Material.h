#pragma once
// Material: how a MeshRenderer's surface looks.
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Color color = Color::white();
    // Unlit surfaces show their colour as is: no light, no shading (fog still applies).
    bool unlit = false;
    // Optional; multiplied by the colour. Uses the mesh's texture coordinates.
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
