#include "scenes/VersusTiers.h"

#include "engine/core/GameObject.h"
#include "scenes/AssetFile.h"

namespace scenes {

std::vector<Multiplayer::MultiPlayerData> loadVersusTiers() {
    const AssetFile f = AssetFile::load("versus/tiers.json");
    const auto& tiers = f.require(f.root(), "tiers", "tiers");
    if (!tiers.is_array() || tiers.empty()) f.fail("tiers", "must be a list of tiers");
    std::vector<Multiplayer::MultiPlayerData> out;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string path = "tiers[" + std::to_string(i) + "]";
        const float fee = f.number(tiers[i], "fee", path + ".fee");
        if (fee < 0 || fee != static_cast<float>(static_cast<int>(fee))) f.fail(path + ".fee", "must be a whole number, 0 or more");
        out.push_back({f.text(tiers[i], "name", path + ".name", ""), static_cast<std::int32_t>(fee)});
    }
    return out;
}

Multiplayer* buildVersusTiers() {
    engine::GameObject* o = engine::GameObject::create("versus tiers");
    auto* tiers = o->addComponent<Multiplayer>();
    tiers->mData = loadVersusTiers();
    engine::dontDestroyOnLoad(o);
    return tiers;
}

}  // namespace scenes
