/*
 * Takes the entry fee the moment a tier is picked and keeps the amount in feeHeld_ while the
 * versus screen waits. All refusals come before the first write, so a refused pick leaves the
 * cash, the held fee and the profile's tier and stage as they were. LeaveVersus is the way back:
 * it returns feeHeld_ and reopens the tier screen.
 */
#include "menu/Multiplayer.h"

#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "menu/MainmenuController.h"
#include "profile/Profile.h"
#include "profile/Stage.h"

Multiplayer* Multiplayer::instance = nullptr;
static const engine::ClassSlot instanceSlot("Multiplayer::instance", Multiplayer::instance);

void Multiplayer::Awake() {
    instance = this;
    VersusTiers::attach(&mData);
}

void Multiplayer::OnDestroy() {
    VersusTiers::release(&mData);
    // Another component may have taken the pointer since; it must not be cleared then.
    if (instance == this) instance = nullptr;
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
    // Cash equal to the fee is enough: 500 against a fee of 500 passes and leaves 0.
    if (Profile::Cash() < fee) {
        if (menu) menu->OpenNocashScreen();
        return;
    }
    if (menu) menu->ClickSound();
    Profile::Cash(Profile::Cash() - fee);
    if (menu && menu->mainCoin) menu->mainCoin->text = std::to_string(Profile::Cash());
    feeHeld_ = fee;
    // Stored before the versus screen opens, because Verses reads the tier from the profile when
    // it is enabled.
    Profile::Multiplayer(index);
    Profile::Stage(stageOf(GameMode::Multiplayer));
    if (menu) menu->OpenVersesScreen();
}

void Multiplayer::LeaveVersus() {
    MainmenuController* menu = MainmenuController::Instance;
    const std::int32_t fee = feeHeld_;
    // Cleared before the refund, so a second call finds 0 and pays nothing.
    feeHeld_ = 0;
    if (fee > 0) {
        if (menu) menu->AddCash(fee);
        else Profile::Cash(Profile::Cash() + fee);
    }
    if (menu) menu->OpenMultiplayerScreen();
}
