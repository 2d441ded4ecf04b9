#pragma once
// ShowAllUpGrades: on a bike model, shows the part of each category chosen for the browsed bike
// (the chosen-part keys of BikeUI::mybike) and the wheel set it rides on (the best one owned,
// from the BikeCustomization beside it), and hides the others; refreshes when enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using PartModels = std::vector<engine::Ref<engine::GameObject>>;

class ShowAllUpGrades : public ::engine::Component {
public:
    // The bike's part models, in part-level order.
    PartModels body, engine, FrontFork, RareFork;
    PartModels wheels;  // in wheel-set order

    void OnEnable() override;
    // Shows the chosen parts and the fitted wheel set again (what enabling does), for a model
    // that stayed shown while parts were previewed on it.
    void Refresh();

    // Each shows the element at `Index` and hides the rest; an index outside the array hides all.
    void ShowBody(int Index);
    void ShowEngine(int Index);
    void ShowFrontFork(int Index);
    void ShowRareFork(int Index);
    void ShowWheels(int Index);
};
