#pragma once
// TrackVolume: the shared shape of the trigger volumes along a track. A volume acts when a bike
// with its tag ("Player" for the player's bike, "AI" for the opponent) enters it.
//
// A bike has several tagged colliders (body, forks, wheels), and each one entering is a contact
// of its own. A volume acts on the first of them and ignores the rest of that pass: otherwise
// the second part's contact would record the axis locks the first one had just set, or hand a
// carried bike back to its carrier. The bike counts as gone once its last collider has left
// (a destroyed bike is gone at once); coming back is a new pass.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace track {

class TrackVolume : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) final;
    void OnTriggerExit(engine::Collider* other) final;

    // The bike a collider belongs to: its object's farthest ancestor carrying the same tag.
    static engine::GameObject* bikeOf(engine::GameObject* part);
    // Bikes inside the volume now (for tests and diagnostics).
    int bikesInside() const;

protected:
    // The tag this volume answers to.
    virtual const char* reactsTo() const { return "Player"; }
    // One pass of a bike with that tag; `other` is the first of its colliders to enter.
    virtual void onEnter(engine::Collider* other) = 0;

private:
    struct Pass {
        engine::Ref<engine::GameObject> bike;
        int inside = 0;
    };
    void prune();
    std::vector<Pass> passes_;
};

// A number as the debug log shows it: shortest form, "-9.18", "60".
std::string logNumber(float v);

}  // namespace track
