#pragma once
// GhostRider: the ghost of the level's best run rides along with the player, a see-through copy of
// the player's bike moved through the poses saved with that run (GhostTrack.h), on the ride's own
// clock: a restart starts it again with the new attempt. It has no colliders, so it never touches
// anything. Shown when the "Ghost" switch is on (profile/GhostSetting.h) and the best run was
// ridden on this version of the level.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "records/GhostTrack.h"

namespace records {

class GhostRider : public engine::Component {
public:
    static engine::Ref<GhostRider> instance;

    // ---- scene-set ----
    std::string level;   // the race's level; empty: no ghost
    float opacity = 0.35f;

    bool showing() const { return static_cast<bool>(ghostRoot_); }
    // Why a saved best run is not shown ("" when it is, or when there is none or the switch is off).
    const std::string& refusal() const { return refusal_; }

    void Awake() override { instance = this; }
    void Start() override;
    void LateUpdate() override;

    // Why the saved run `ghost` cannot ride along on `level` now: another version of the level,
    // another build of bike; "" when it can.
    static std::string refusalFor(const GhostTrack& ghost, const std::string& level, int bikeBodies);

private:
    void build();
    void place(double step);

    std::optional<GhostTrack> track_;
    engine::Ref<engine::GameObject> ghostRoot_;
    std::vector<engine::Ref<engine::GameObject>> bodies_;
    std::vector<float> depths_;  // each body's z, as the player's bike has it
    std::string refusal_;
};

}  // namespace records
