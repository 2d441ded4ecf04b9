/*
 * Draws the level buttons of the stage stored in the profile and turns a click into a stored level
 * choice plus an open loading panel. Enabling the component shows the stage's panel, refreshes its
 * buttons from the unlock count and the level records, and puts the scroll bars at their start.
 * After that Update keeps a glide going while its direction flag is set, and the glide clears the
 * flag itself when it lands. The stage is read from the profile at each use, so it has to be
 * stored before this screen is enabled.
 */
#include "menu/LevelSelection.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "menu/MainmenuController.h"
#include "engine/ui/Text.h"
#include "profile/LevelRecords.h"
#include "profile/Profile.h"
#include "records/RaceHud.h"
#include "records/RunViewer.h"
#include "scenes/readers/LevelSummary.h"
#include "profile/Stage.h"
#include "services/AdsManager.h"

namespace {
// The glide closes a fixed share of the remaining distance each frame, so in floats it would
// hang a hair short of the end for ever (and keep the flag and its log line going); within
// this distance it lands on the end.
constexpr float kSnapDistance = 0.001f;

std::int32_t currentStage() { return Profile::Stage(); }

// The button's "Medal" text: the medal won and the best time; nothing before a finish.
void showRecord(engine::Transform* button, std::int32_t stage, std::int32_t index) {
    // A button without a "Medal" child holding a Text is left as it is, its "Watch" child
    // included.
    engine::Transform* medal = button->find("Medal");
    engine::Text* text = medal ? medal->gameObject()->getComponent<engine::Text>() : nullptr;
    if (!text) return;
    const LevelRecords::Record r = LevelRecords::read(stage, index);
    const std::string name = medalName(r.medal);
    // A best time of 0 or less counts as no finish and empties the text. A finish without a medal
    // shows the time alone, with no leading space.
    text->text = r.bestTime > 0 ? (name.empty() ? "" : name + " ") + records::RaceHud::seconds(r.bestTime) : "";
    text->color = records::RaceHud::medalColor(r.medal);
    if (engine::Transform* watch = button->find("Watch"))
        watch->gameObject()->setActive(records::RunViewer::hasBestRun(scenes::environmentLevelName(stage, index)));
}
}  // namespace

void LevelSelection::OnEnable() {
    OpenStage(currentStage());
    switch (currentStage()) {
        case 0: DesertLevel(); break;
        case 1: SnowLevel(); break;
        case 2: ShipLevel(); break;
        default: return;  // versus has no level buttons
    }
    right = false;
    // The bars are put at 0 just below, so the first Left from Update finds 0, lands at once and
    // clears this flag.
    left = true;
    ScrolValue();
}

void LevelSelection::Update() {
    // Both flags may be tested in one frame because Right clears left: a glide to the end is never
    // followed by a step back.
    if (right) Right();
    if (left) Left();
}

// Shows the one panel at this index and hides the others. An index beyond the list, such as that
// of the versus stage, hides all the panels.
void LevelSelection::OpenStage(int index) {
    for (std::size_t i = 0; i < stagesScreen.size(); ++i)
        if (stagesScreen[i]) stagesScreen[i]->setActive(static_cast<int>(i) == index);
}

void LevelSelection::refresh(std::vector<engine::Ref<engine::Button>>& buttons, GameMode environment) {
    // Used as the index of the next level to play, so that level is playable too. With 3, buttons
    // 0 to 2 get the completed face, button 3 the selected one, and 4 onwards are locked and not
    // clickable.
    const std::int32_t unlocked = Profile::unlockedLevels(stageOf(environment));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].get();
        if (!button) continue;
        const auto index = static_cast<std::int32_t>(i);
        const bool playable = index <= unlocked;
        const std::optional<engine::Sprite>& face = index == unlocked ? selected : (index < unlocked ? completed : locked);
        button->interactable = playable;
        // A button whose target is no Image, or a face that was not set, keeps the picture it has.
        if (auto* image = dynamic_cast<engine::Image*>(button->target()); image && face) image->sprite = face;
        engine::Transform* t = button->transform();
        if (t->childCount() > 0) t->getChild(0)->gameObject()->setActive(!playable);
        showRecord(t, stageOf(environment), index);
    }
}

void LevelSelection::DesertLevel() { refresh(desertLevel, GameMode::Desert); }
void LevelSelection::SnowLevel() { refresh(snowLevel, GameMode::Snow); }
void LevelSelection::ShipLevel() { refresh(shipLevel, GameMode::Ship); }

void LevelSelection::levelClick(GameMode environment, int index) {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    // Stored before the loading panel opens, because that panel names the level and starts the
    // race scene, which must find the choice in the profile.
    Profile::chosenLevel(stageOf(environment), index);
    if (loadingScreen) loadingScreen->setActive(true);
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
}

void LevelSelection::WatchClick(GameMode environment, int index) {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    // Without a best run that can be watched, neither the chosen level nor the loading panel is
    // touched.
    if (!records::RunViewer::watchBest(scenes::environmentLevelName(stageOf(environment), index))) return;
    // The loading screen names the level it opens.
    Profile::chosenLevel(stageOf(environment), index);
    if (loadingScreen) loadingScreen->setActive(true);
}

void LevelSelection::DesertLevelClick(int index) { levelClick(GameMode::Desert, index); }
void LevelSelection::SnowLevelClick(int index) { levelClick(GameMode::Snow, index); }
void LevelSelection::ShipLevelClick(int index) { levelClick(GameMode::Ship, index); }

// Null for a stage without a bar, be it out of range or an empty slot; the glides then move
// nothing.
engine::Scrollbar* LevelSelection::currentScrollbar() const {
    const std::int32_t stage = currentStage();
    if (stage < 0 || stage >= static_cast<std::int32_t>(scrollbar.size())) return nullptr;
    return scrollbar[static_cast<std::size_t>(stage)].get();
}

void LevelSelection::Right() {
    right = true;
    left = false;
    engine::Debug::log("right");
    engine::Scrollbar* bar = currentScrollbar();
    if (!bar) return;
    // Share of the remaining way covered this frame. At speed 2 and 0.02 s it is 0.04, so the bar
    // goes from 0 to 0.04 and then to 0.0784. The clamp makes a frame of half a second or longer
    // land on the end instead of shooting past it.
    const float t = engine::Mathf::clamp01(scrolSpeed * engine::Time::deltaTime());
    const float v = bar->value();
    const float next = v + (1 - v) * t;
    if (next >= 1 - kSnapDistance) {
        bar->setValue(1);
        right = false;
    } else {
        bar->setValue(next);
    }
}

// The mirror of Right: the bar loses the share t of its value, so with t at 0.04 it goes from 1 to
// 0.96. Calling it during a glide to the end turns the glide around, since the flags are swapped
// first.
void LevelSelection::Left() {
    right = false;
    left = true;
    engine::Scrollbar* bar = currentScrollbar();
    if (!bar) return;
    const float t = engine::Mathf::clamp01(scrolSpeed * engine::Time::deltaTime());
    const float v = bar->value();
    const float next = v - v * t;
    if (next <= kSnapDistance) {
        bar->setValue(0);
        left = false;
    } else {
        bar->setValue(next);
    }
}

void LevelSelection::ScrolValue() {
    for (auto& bar : scrollbar)
        if (bar) bar->setValue(0);
}
