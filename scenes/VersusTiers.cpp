/*
 * Puts the tiers from the versus setup on a Multiplayer component that survives scene loads; each
 * build call creates another such object.
 */
#include "scenes/VersusTiers.h"

#include "engine/core/GameObject.h"
#include "scenes/ProgressAssets.h"

namespace scenes {

std::vector<Multiplayer::MultiPlayerData> loadVersusTiers() { return loadVersusSetup().tiers; }

Multiplayer* buildVersusTiers() {
    engine::GameObject* o = engine::GameObject::create("versus tiers");
    auto* tiers = o->addComponent<Multiplayer>();
    tiers->mData = loadVersusTiers();
    engine::dontDestroyOnLoad(o);
    return tiers;
}

}  // namespace scenes
