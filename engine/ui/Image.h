#pragma once
// Image: a plain colour or a sprite filling the rectangle, optionally cut down to a fill
// amount — a bar filled from one edge, or a clock-like sector (radial 360).
#include <optional>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top, radial ones at
// the edge midpoint Top, Right, Bottom or Left.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    // No sprite: a plain colour quad.
    std::optional<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  // 0..1, used by Filled images
    bool fillClockwise = true;  // radial fills
    // Fits the sprite inside the rectangle keeping its width:height, centred.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixel size (1 layout unit per sprite pixel).
    void setNativeSize();

    void populate(UiPainter& painter) override;

private:
    Rect drawRect(const Rect& r) const;
};

}  // namespace engine
