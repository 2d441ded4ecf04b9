#pragma once
// Templates are factories: instantiating one builds a fresh hierarchy.
// Lifecycle calls (Awake, OnEnable) are held back until the whole hierarchy is built
// and placed, so components see their fields and pose already set.
#include <functional>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Factory = std::function<GameObject*()>;
    Template() = default;
    Template(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    bool valid() const { return static_cast<bool>(factory_); }
    const std::string& name() const { return name_; }
    GameObject* instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    GameObject* instantiate(Transform* parent = nullptr) const;

private:
    std::string name_;
    Factory factory_;
};

// Holds back Awake/OnEnable of everything created or activated inside its scope.
class LifecycleBatch {
public:
    LifecycleBatch();
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;
};

}  // namespace engine
