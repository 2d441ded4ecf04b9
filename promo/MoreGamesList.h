#pragma once
// MoreGamesList: builds one MoreGamesButton per feed game inside a container as the icons
// arrive, then shows one of them at a time, picked at random, changing every swipeTime seconds
// of game time.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class MoreGamesList : public engine::Component {
public:
    engine::Template buttons;                  // makes an object carrying a MoreGamesButton; scene-set
    engine::Ref<engine::Transform> viewContainer;  // parent of the copies; scene-set
    float swipeTime = 10;                      // seconds each button stays shown
    engine::Vector2 SwipePosition{-500, 0};    // where the shown button is placed
    std::optional<std::vector<engine::Ref<engine::GameObject>>> gamesList;
    engine::Ref<engine::GameObject> currentButton;

    void Start() override;
    // Starts the rotation (again).
    void ShowItems();
    engine::Sequence ShowItem();

private:
    engine::Sequence BuildList();
};
