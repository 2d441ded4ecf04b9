#pragma once
// Light: a directional light (sun). It shines along its transform's forward direction.
// The first enabled light lights the scene; without one the renderer uses a sun from the
// upper left, in front of the scene.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type() const { return type_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    // The direction the light travels (unit length).
    Vector3 direction() const;

    // The sun the default scene look uses when no Light is enabled: travelling down,
    // to the right and away from the chase camera.
    static Vector3 defaultDirection();
    // A warm sun. With the default ambient light a white top face comes out just short of
    // full white, so bright colours keep their hue instead of clipping.
    static constexpr Color kSunColor{1.0f, 0.96f, 0.88f, 1};
    static constexpr float kSunIntensity = 0.8f;

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Color color_ = kSunColor;
    float intensity_ = kSunIntensity;
};

}  // namespace engine
