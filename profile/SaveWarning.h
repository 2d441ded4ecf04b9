#pragma once
// SaveWarning: tells the player, once per run, that progress cannot be saved (the profile file
// is read-only, could not be opened, or the disk refused a write), with the reason and an OK
// button ("SaveWarningOk"). It lives across scene loads and looks at the profile store every
// frame, so a disk that fills up mid-race is told as soon as a write fails.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class SaveWarning : public engine::Component {
public:
    static constexpr const char* kTitle = "Progress cannot be saved";

    void Update() override;
    // The panel while it is shown, else nothing.
    engine::GameObject* panel() const { return panel_.get(); }
    // Creates the warning object (kept across scene loads) unless one exists.
    static void ensure();

private:
    void show(const std::string& reason);
    engine::Ref<engine::GameObject> panel_;
    bool shown_ = false;
};
