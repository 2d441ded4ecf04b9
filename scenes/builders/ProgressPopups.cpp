/*
 * Builds two hidden full-screen panels and hands their widgets to the race components attached to
 * them. Each builder starts from a dimmed panel with a centred box, climbs from the box to its
 * parent to attach the component there, then fills the box and stores the widgets that change in
 * the component's fields. Button presses go straight to the caller's actions and bypass the
 * components, so the caller decides what closing or doubling means.
 */
#include "scenes/builders/ProgressPopups.h"

#include "engine/core/Template.h"
#include "race/UnlockCompleteItem.h"
#include "race/WorldRank.h"
#include "scenes/art/ProgressIcons.h"
#include "scenes/builders/ProgressWidgets.h"
#include "scenes/readers/ProgressAssets.h"

using namespace engine;
namespace ui = scenes::progressui;

namespace scenes {
namespace {

// A full-screen dimming with a box in the middle; inactive until the race shows it.
Image* dimmedBox(UiParent canvas, const char* name, Vector2 size) {
    Image* panel = createPanel(canvas, name, ui::kDim);
    Image* box = createImage(panel, "box", {0, 0}, size, ui::kBox);
    panel->gameObject()->setActive(false);
    // The box is returned because the widgets go into it; callers reach the panel as its parent,
    // so the box must stay a direct child.
    return box;
}

}  // namespace

UnlockCompleteItem* buildUnlockPopup(UiParent canvas, UnlockPopupActions actions) {
    // The components start (Awake, OnEnable) once their widgets are all in place.
    LifecycleBatch batch;
    Image* box = dimmedBox(canvas, "unlock popup", {1200, 720});
    GameObject* panel = box->transform()->parent()->gameObject();
    auto* item = panel->addComponent<UnlockCompleteItem>();

    // Each row becomes one cUpgrade entry in table order, with its picture drawn here from the
    // row's shape and colour.
    for (const ItemRow& row : loadItemTable())
        item->cUpgrade.push_back({row.name, makeItemPicture(row.picture, row.color), row.levelReqired});

    ui::label(box, "title", "NEXT FREE PART", 64, {0, 290}, {1100, 90}, ui::kGold);
    // The frame comes before the picture so that it lies behind it, and at 340 against 300 it
    // leaves a 20-unit border on each side.
    createImage(box, "picture frame", {-360, 40}, {340, 340}, ui::kCard)->raycastTarget = false;
    Image* picture = createImage(box, "picture", {-360, 40}, {300, 300});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    item->fillImg = picture;
    item->nameText = ui::label(box, "item name", "", 52, {180, 120}, {700, 140});
    item->levelRequiedTxt = ui::label(box, "level required", "", 36, {180, 10}, {700, 80}, ui::kPale);
    item->currentLvlText = ui::label(box, "current level", "", 32, {180, -60}, {700, 60}, ui::kPale);
    item->ProgressSlider = ui::bar(box, "item progress", {0, -190}, {1000, 44});

    // Claim and cancel share one rectangle and one action, so only one of them should be active at
    // a time. Claim starts hidden, which leaves CONTINUE as the button showing at first.
    Button* claim = ui::button(box, "claim", "CLAIM", {0, -290}, {380, 100}, ui::kAction, actions.close);
    Button* cancel = ui::button(box, "cancel", "CONTINUE", {0, -290}, {380, 100}, ui::kChoice, actions.close);
    item->claimbtn = claim;
    item->cancelbtn = cancel;
    claim->gameObject()->setActive(false);
    return item;
}

WorldRank* buildWorldRankPanel(UiParent canvas, WorldRankActions actions) {
    // The components start (Awake, OnEnable) once their widgets are all in place.
    LifecycleBatch batch;
    Image* box = dimmedBox(canvas, "world rank", {1040, 720});  // clear of the corner controls
    GameObject* panel = box->transform()->parent()->gameObject();
    auto* rank = panel->addComponent<WorldRank>();

    ui::label(box, "title", "WORLD RANK UP!", 70, {0, 290}, {980, 100}, ui::kGold);
    createImage(box, "badge", {0, 120}, {220, 220}, ui::kGold)->raycastTarget = false;
    rank->rankText = ui::label(box, "rank", "", 110, {0, 120}, {220, 220}, ui::kBox);
    rank->minRank = ui::label(box, "previous rank", "", 36, {-400, -40}, {200, 60}, ui::kPale);
    rank->maxRank = ui::label(box, "new rank", "", 36, {400, -40}, {200, 60}, ui::kPale);
    // The bar spans -280 to 280 and the rank labels end at -300 and 300, which leaves 20 units on
    // each side.
    rank->filler = ui::bar(box, "rank progress", {0, -40}, {560, 40});
    // The caption ends and the amount begins either side of a 40-unit gap at x = 0.
    ui::label(box, "reward caption", "REWARD", 40, {-150, -140}, {260, 70}, ui::kPale, TextAnchor::MiddleRight);
    rank->rewardText = ui::label(box, "reward", "", 56, {170, -140}, {300, 80}, ui::kGold, TextAnchor::MiddleLeft);

    ui::button(box, "collect", "COLLECT", {-220, -280}, {380, 100}, ui::kAction, actions.close);
    ui::button(box, "double reward", "DOUBLE IT", {220, -280}, {380, 100}, ui::kChoice, actions.doubleReward);
    return rank;
}

}  // namespace scenes
