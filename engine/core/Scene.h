#pragma once
// A loaded scene: a name, its build index and the root objects that belong to it.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    // Position in the build list; -1 for the scene of objects kept alive across loads.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> rootObjects() const;

private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
};

}  // namespace engine
