#pragma once
// The garage's way back into the menu that hosts its screens: the click sound, screen changes,
// the no-cash panel, the free-part grant and the cash display.
//
// The screens ask `liveMenu()` at the moment of each call: the live MainmenuController, or
// nullptr when there is none, and the garage then skips what only a menu can do. A test
// installs its own menu with `Scope`, which takes the place of the controller.
#include <cstdint>

namespace garage {

class GarageMenu {
public:
    virtual ~GarageMenu() = default;
    virtual void ClickSound() = 0;
    virtual void OpenMainmenuScreen() = 0;
    virtual void OpenBikeScreen() = 0;
    virtual void OpenBikeUpgrades() = 0;
    virtual void OpenModes() = 0;
    virtual void OpenNocashScreen() = 0;
    virtual void UpgradesUnlockFree() = 0;
    // The menu's cash text (`mainCoin`) shows `cash` in decimal.
    virtual void ShowCash(std::int32_t cash) = 0;

    // Installs `menu` for its lifetime and puts the previous one back afterwards.
    class Scope {
    public:
        explicit Scope(GarageMenu* menu);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GarageMenu* previous_;
    };
};

// The installed menu, else the live menu controller, else nullptr.
GarageMenu* liveMenu();

}  // namespace garage
