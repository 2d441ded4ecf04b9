/*
 * Copies a game out of MoreGames each time the button is enabled and shows or hides its first
 * child to match. Nothing refreshes it while it stays enabled, so a feed that becomes ready later
 * shows at the next enable.
 */
#include "promo/MoreGamesButton.h"

#include "engine/core/GameObject.h"
#include "promo/StoreLink.h"

using namespace engine;

void MoreGamesButton::OnEnable() {
    bool shown = false;
    if (MoreGames::Instance && MoreGames::Instance->IsReady()) {
        const int id = isList ? transform()->siblingIndex() : 0;
        game = MoreGames::Instance->GetGame(id);
        if (game->Icon && icon) {
            // The whole texture; a UI image stretches its sprite over its own rectangle.
            icon->sprite = Sprite{game->Icon, Rect{0, 0, 1, 1}};
            shown = true;
        }
    }
    if (transform()->childCount() > 0) transform()->getChild(0)->gameObject()->setActive(shown);
}

void MoreGamesButton::OnButtonClick() {
    if (game) promo::openStorePage(game->PackageName);
}
