#include "menu/Multiplayer.h"

#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "menu/MainmenuController.h"
#include "race/GameController1.h"

Multiplayer* Multiplayer::instance = nullptr;
static const engine::ClassSlot instanceSlot("Multiplayer::instance", Multiplayer::instance);

namespace {
// The fee table `instance` points to once the live component is gone.
std::unique_ptr<Multiplayer> kept;
const engine::ClassSlot keptSlot = engine::ClassSlot::resetBy("Multiplayer kept fee table", [] { kept.reset(); });
}  // namespace

void Multiplayer::Awake() {
    instance = this;
    kept.reset();
}

void Multiplayer::OnDestroy() {
    if (instance != this) return;
    auto copy = std::make_unique<Multiplayer>();
    copy->mData = mData;
    kept = std::move(copy);
    instance = kept.get();
}

void Multiplayer::OnMultiPlayerClick(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(mData.size())) {
        // Only a mis-built scene can bind such a button; reading past the table would crash.
        engine::Debug::logError("Multiplayer: no tier " + std::to_string(index));
        return;
    }
    if (!mData[static_cast<std::size_t>(index)].hasTrack) {
        // Taking the fee would start a race with nothing to ride.
        engine::Debug::logWarning("Multiplayer: tier " + std::to_string(index) + " has no track yet");
        return;
    }
    MainmenuController* menu = MainmenuController::Instance;
    const std::int32_t fee = mData[static_cast<std::size_t>(index)].fee;
    if (MainmenuController::Cash() < fee) {
        if (menu) menu->OpenNocashScreen();
        return;
    }
    if (menu) menu->ClickSound();
    MainmenuController::Cash(MainmenuController::Cash() - fee);
    if (menu && menu->mainCoin) menu->mainCoin->text = std::to_string(MainmenuController::Cash());
    MainmenuController::MultiplayerLvl(index);
    if (menu) {
        menu->Stage(GameController1::stageOf(GameController1::mode::Multiplayer));
        menu->OpenVersesScreen();
    } else {
        MainmenuController{}.Stage(GameController1::stageOf(GameController1::mode::Multiplayer));
    }
}
