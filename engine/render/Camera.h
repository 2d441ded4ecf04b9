#pragma once
// Camera: the eye the scene is drawn from. It looks along its transform's forward (+z)
// with +x to the right and +y up of the screen; the chase camera sits at -z looking +z.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // the sky gradient of RenderSettings
    SolidColor,  // backgroundColor
};

struct CameraRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float metres) { near_ = metres; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float metres) { far_ = metres; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    // Half the view height in metres, when orthographic.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float metres) { orthographicSize_ = metres; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    // The enabled camera on an active object tagged "MainCamera"; else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // Width over height of the screen.
    float aspect() const;
    // World to camera space: x right, y up, z forward (metres in front of the camera).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space for the given aspect; w is the distance in front, so
    // clip.xy / w is -1..1 across the view and z / w runs -1 (near) to 1 (far).
    Matrix4x4 projectionMatrix(float aspect) const;

    // (0, 0) bottom-left to (1, 1) top-right of the view; z is metres in front of the camera
    // (negative behind it).
    Vector3 worldToViewportPoint(Vector3 world) const;
    // As worldToViewportPoint, in screen pixels with the origin at the bottom-left.
    Vector3 worldToScreenPoint(Vector3 world) const;
    // The ray from the camera through a viewport point (0..1) or a screen pixel.
    CameraRay viewportPointToRay(Vector2 viewport) const;
    CameraRay screenPointToRay(Vector2 pixels) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace engine
