/*
 * Switches on one model per part category on a bike and switches the others off. Enabling runs
 * Refresh, which reads the chosen index of four categories from BIkeUpgradeUI and works out the
 * wheel set from the prices on the BikeCustomization beside it.
 */
#include "garage/ShowAllUpGrades.h"

#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeCustomization.h"
#include "profile/FittedWheels.h"

using namespace engine;

namespace {

void showOnly(const std::vector<Ref<GameObject>>& models, int index) {
    // Empty references are skipped but still use up an index, so the later models keep their
    // levels.
    for (int i = 0; i < static_cast<int>(models.size()); ++i)
        if (models[i]) models[i]->setActive(i == index);
}

}  // namespace

void ShowAllUpGrades::OnEnable() { Refresh(); }

void ShowAllUpGrades::Refresh() {
    ShowBody(BIkeUpgradeUI::body());
    ShowEngine(BIkeUpgradeUI::Engine());
    ShowFrontFork(BIkeUpgradeUI::FrontFork());
    ShowRareFork(BIkeUpgradeUI::RareFork());
    // Without a BikeCustomization here the wheel models stay as they were.
    if (const auto* parts = getComponent<BikeCustomization>()) {
        std::vector<std::int32_t> prices;
        // Prices are gathered in set order because the result is used as an index into wheels.
        for (const auto& set : parts->bikeparts.Wheels) prices.push_back(set.wheelPrice);
        ShowWheels(FittedWheels::fittedSet(prices));
    }
}

void ShowAllUpGrades::ShowBody(int Index) { showOnly(body, Index); }
void ShowAllUpGrades::ShowEngine(int Index) { showOnly(engine, Index); }
void ShowAllUpGrades::ShowFrontFork(int Index) { showOnly(FrontFork, Index); }
void ShowAllUpGrades::ShowRareFork(int Index) { showOnly(RareFork, Index); }
void ShowAllUpGrades::ShowWheels(int Index) { showOnly(wheels, Index); }
