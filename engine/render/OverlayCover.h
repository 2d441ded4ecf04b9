#pragma once
// Finding the last opaque layer of the 2D overlay that covers the whole screen (a menu's
// backdrop, say). Nothing drawn before it can show, so a backend may skip the 3D scene and the
// overlay's earlier layers: on a software renderer each screenful of pixels saved is
// milliseconds of a frame. The picture stays the same to the bit.
#include <functional>
#include <optional>

#include "engine/render/UiDrawList.h"

namespace engine {

struct OverlayCover {
    int batch;        // index into the list's batches
    int firstVertex;  // where drawing starts inside that batch
};

// A rectangle of two triangles (six vertices in a row of one batch, as UiDrawList's quads are
// laid) that spans the whole width x height screen, without clipping, with opaque vertex
// colours and a texture `opaqueTexture` vouches for. The last such, or nothing.
std::optional<OverlayCover> findOverlayCover(const UiDrawList& list, int width, int height,
                                             const std::function<bool(const Texture&)>& opaqueTexture);

// True when every pixel of the texture has alpha 255.
bool textureIsOpaque(const Texture& texture);

}  // namespace engine
