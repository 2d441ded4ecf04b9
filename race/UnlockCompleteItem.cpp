#include "race/UnlockCompleteItem.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

namespace {
// Bar speed: the glide from the old fill to the new one takes 2.5 s of game time.
constexpr float kGlidePerSecond = 0.4f;
// An item whose level gap is this many levels completes in two steps; any other in three.
constexpr std::int32_t kTwoStepGap = 2;

// A float in its shortest decimal form ("0.33", "1"), as the log shows it.
std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

std::int32_t UnlockCompleteItem::itemNo() { return Profile::ItemNo(); }
void UnlockCompleteItem::itemNo(std::int32_t value) { Profile::ItemNo(value); }

float UnlockCompleteItem::amount() const { return Profile::Amount(); }
void UnlockCompleteItem::amount(float value) { Profile::Amount(value); }
std::int32_t UnlockCompleteItem::time() const { return Profile::Times(); }
void UnlockCompleteItem::time(std::int32_t value) { Profile::Times(value); }

void UnlockCompleteItem::showButtons(bool claim) {
    if (claimbtn) claimbtn->gameObject()->setActive(claim);
    if (cancelbtn) cancelbtn->gameObject()->setActive(!claim);
}

void UnlockCompleteItem::showAllUnlocked() {
    // Past the end of the table there is nothing left to work towards: the pop-up says so, shows
    // a full bar and changes no progress key.
    if (nameText) nameText->text = kAllUnlockedName;
    if (levelRequiedTxt) levelRequiedTxt->text = kAllUnlockedText;
    if (fillImg && !cUpgrade.empty()) fillImg->sprite = cUpgrade.back().itemImg;
    allUnlocked_ = true;
    tempAount = 1;
    showButtons(false);
    engine::Debug::log("itemNo " + std::to_string(itemNo()) + " (every item unlocked)");
}

void UnlockCompleteItem::OnEnable() {
    const std::int32_t n = itemNo();
    allUnlocked_ = false;
    if (n < 0 || n >= static_cast<std::int32_t>(cUpgrade.size())) {
        showAllUnlocked();
        return;
    }
    const Upgrade& item = cUpgrade[static_cast<std::size_t>(n)];
    if (fillImg) fillImg->sprite = item.itemImg;
    if (nameText) nameText->text = item.itemName;
    if (levelRequiedTxt) levelRequiedTxt->text = "this item will be unlock at level " + std::to_string(item.levelReqired);

    difference = n == 0 ? item.levelReqired : item.levelReqired - cUpgrade[static_cast<std::size_t>(n - 1)].levelReqired;
    engine::Debug::log("Differnce " + std::to_string(difference));

    tempAount = amount();
    const std::int32_t steps = time();
    std::optional<float> target;  // the bar's new value, when this step moves it
    if (difference == kTwoStepGap) {
        if (steps == 0) {
            tempAount = 0;
            target = 0.5f;
        } else if (steps == 1) {
            target = 1.0f;
        }
    } else {
        if (steps == 0) {
            tempAount = 0;
            target = 0.33f;
        } else if (steps == 1) {
            target = 0.66f;
        } else if (steps == 2) {
            target = 1.0f;
        }
    }

    // The step is saved in one write: the bar, the step count and the item number together.
    const std::int32_t threshold = difference == kTwoStepGap ? 1 : 2;
    const bool completed = steps >= threshold;
    std::vector<engine::PrefEntry> step = {{std::string(ProfileKeys::Times), completed ? 0 : steps + 1},
                                           {std::string(ProfileKeys::ItemNo), completed ? n + 1 : n}};
    if (target) step.push_back({std::string(ProfileKeys::Amount), *target});
    if (!engine::Prefs::setAll(step)) engine::Debug::logError("the item progress could not be saved");
    showButtons(completed);

    engine::Debug::log("itemNo " + std::to_string(itemNo()));
    engine::Debug::log("Times" + std::to_string(time()));
    engine::Debug::log("Amount " + shortest(amount()));
}

void UnlockCompleteItem::Update() {
    i += kGlidePerSecond * engine::Time::deltaTime();
    // Once every item is unlocked the bar stays full whatever "Amount" holds.
    const float target = allUnlocked_ ? 1.0f : amount();
    if (ProgressSlider) ProgressSlider->setValue(tempAount + (target - tempAount) * std::clamp(i, 0.0f, 1.0f));
}
