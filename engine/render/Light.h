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

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Color color_{1.0f, 0.96f, 0.88f, 1};
    float intensity_ = 1.0f;
};

}  // namespace engine
