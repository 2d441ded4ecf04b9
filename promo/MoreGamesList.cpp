#include "promo/MoreGamesList.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "promo/MoreGames.h"
#include "promo/MoreGamesButton.h"

using namespace engine;

namespace {

bool iconArrived(std::size_t i) {
    const MoreGames* feed = MoreGames::Instance.get();
    return feed && feed->games && i < feed->games->size() && (*feed->games)[i].Icon != nullptr;
}

}  // namespace

void MoreGamesList::Start() { startSequence("BuildList", BuildList()); }

Sequence MoreGamesList::BuildList() {
    if (!MoreGames::Instance) co_return;
    co_await until([] { return MoreGames::Instance && MoreGames::Instance->IsReady(); });
    // One button per game at once; the rotation shows only those whose icon has arrived, so an
    // icon that is slow to come holds back no other game.
    gamesList.emplace();
    for (std::size_t i = 0; MoreGames::Instance && i < MoreGames::Instance->games->size(); ++i) {
        GameObject* copy = nullptr;
        {
            // The copy stays inactive until the rotation shows it, so it fills itself only then.
            LifecycleBatch batch;
            copy = buttons.instantiate(viewContainer.get());
            if (!copy) break;
            if (auto* button = copy->getComponent<MoreGamesButton>()) button->isList = true;
            copy->transform()->setLocalScale({1, 1, 1});
            copy->setActive(false);
        }
        copy->transform()->setSiblingIndex(static_cast<int>(i));
        copy->setName((*MoreGames::Instance->games)[i].Name);
        gamesList->push_back(copy);
    }
    ShowItems();
}

void MoreGamesList::ShowItems() {
    if (!gamesList || gamesList->empty()) {
        Debug::log("Games Not Available");
        return;
    }
    stopSequence("ShowItem");
    startSequence("ShowItem", ShowItem());
}

Sequence MoreGamesList::ShowItem() {
    if (GameObject* shown = currentButton.get()) shown->setActive(false);
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < gamesList->size(); ++i)
        if (iconArrived(i)) ready.push_back(i);
    if (ready.empty()) ready.push_back(0);  // the first icon is in whenever the list is built
    const int pick = Random::range(0, static_cast<int>(ready.size()));
    currentButton = (*gamesList)[ready[static_cast<std::size_t>(pick)]];
    if (GameObject* next = currentButton.get()) {
        next->setActive(true);
        next->transform()->setLocalPosition({SwipePosition.x, SwipePosition.y, 0});
        if (auto* rect = next->getComponent<RectTransform>()) rect->anchoredPosition = SwipePosition;
    }
    co_await wait(swipeTime);
    stopSequence("ShowItem");
    startSequence("ShowItem", ShowItem());
}
