#pragma once
// Scene pieces for the more-games buttons: the button's template and a rotating list, for the
// menu scene's builder (and tests) to place.
//
// A button is a transparent clickable square whose first child "Icon" shows the game's icon;
// the child is active only while the button has an icon to show, so a button with no game is
// invisible.
#include <string>

#include "engine/core/Template.h"
#include "engine/ui/UiFactory.h"
#include "promo/MoreGames.h"
#include "promo/MoreGamesButton.h"
#include "promo/MoreGamesList.h"

namespace promo {

// The feed loader object; a copy made by loading the menu again removes itself. An empty
// address means no feed.
MoreGames* createMoreGamesLoader(const std::string& feedUrl);

inline constexpr float kMoreGamesButtonSize = 220;  // layout units, square

// A stand-alone button (it shows the feed's first game).
MoreGamesButton* createMoreGamesButton(engine::UiParent parent, const std::string& name, engine::Vector2 position);
// The template MoreGamesList copies once per game.
engine::Template moreGamesButtonTemplate();
// A list object with its container "View" under `parent`; swipeTime and SwipePosition keep their
// defaults unless the caller sets others.
MoreGamesList* createMoreGamesList(engine::UiParent parent, const std::string& name, engine::Vector2 position);

}  // namespace promo
