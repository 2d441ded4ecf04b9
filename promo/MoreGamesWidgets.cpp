/*
 * Builds the more-games objects in code and sets the fields their components expect. The list's
 * template makes the same button as the stand-alone one, so both keep the layout MoreGamesButton
 * relies on: the icon is the first child, and the root takes the clicks.
 */
#include "promo/MoreGamesWidgets.h"

#include "engine/core/GameObject.h"

using namespace engine;

namespace promo {

MoreGames* createMoreGamesLoader(const std::string& feedUrl) {
    LifecycleBatch batch;  // the address is in place before the loader wakes
    auto* loader = GameObject::create("MoreGames")->addComponent<MoreGames>();
    loader->URL = feedUrl;
    return loader;
}

MoreGamesButton* createMoreGamesButton(UiParent parent, const std::string& name, Vector2 position) {
    const Vector2 size{kMoreGamesButtonSize, kMoreGamesButtonSize};
    RectTransform* root = createUiObject(parent, name, position, size);
    GameObject* object = root->gameObject();
    // Transparent, but it takes the click.
    auto* hitArea = object->addComponent<Image>();
    hitArea->color = Color{1, 1, 1, 0};
    auto* click = object->addComponent<Button>();
    // This must stay the first child made under the button, because OnEnable() switches child 0.
    Image* icon = createImage(object, "Icon", {0, 0}, size);
    icon->preserveAspect = true;
    auto* button = object->addComponent<MoreGamesButton>();
    button->icon = icon;
    // The raw pointer is usable here because the Button and the MoreGamesButton sit on the same
    // object.
    click->onClick.addListener([button] { button->OnButtonClick(); });
    // Hidden at first; a later OnEnable() shows it once there is an icon for it.
    icon->gameObject()->setActive(false);
    return button;
}

Template moreGamesButtonTemplate() {
    // Made without a parent and at the origin, since MoreGamesList gives its container when it
    // makes each copy and places the button when showing it.
    return Template("MoreGamesButton", [] { return createMoreGamesButton(nullptr, "MoreGamesButton", {0, 0})->gameObject(); });
}

MoreGamesList* createMoreGamesList(UiParent parent, const std::string& name, Vector2 position) {
    RectTransform* root = createUiObject(parent, name, position, {kMoreGamesButtonSize, kMoreGamesButtonSize});
    RectTransform* view = createUiObject(root, "View", {0, 0}, {kMoreGamesButtonSize, kMoreGamesButtonSize});
    auto* list = root->gameObject()->addComponent<MoreGamesList>();
    list->buttons = moreGamesButtonTemplate();
    list->viewContainer = view->transform();
    return list;
}

}  // namespace promo
