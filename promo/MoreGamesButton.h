#pragma once
// MoreGamesButton: one button that shows a game's icon from the feed and opens that game's
// store page when clicked. Alone on a screen it shows the feed's first game; the buttons made
// by MoreGamesList show the game of their place among the list's children.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "promo/MoreGames.h"

class MoreGamesButton : public engine::Component {
public:
    engine::Ref<engine::Image> icon;  // scene-set
    bool isList = false;              // set by MoreGamesList on the buttons it makes
    std::optional<Game> game;         // empty until the feed is ready when the button is enabled

    void OnEnable() override;
    // Wired to the button's click.
    void OnButtonClick();
};
