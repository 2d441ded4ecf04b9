#pragma once
// UnlockCompleteItem: the item-unlock pop-up of the race screen. Each time it is shown (after a
// first completion of a level) it takes one step towards the next free garage part: two steps
// for an item whose level gap is 2, three for any other. The bar glides from the old fill to
// the new one in game time; the claim button shows when the item has just completed, cancel
// otherwise. Completing item k raises "ItemNo" to k + 1, the number the garage's free-part
// grant reads.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
// itemNo is class-wide; amount and time are members that never touch the object. They forward
// to profile/Profile.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class UnlockCompleteItem : public engine::Component {
public:
    // One row of the item table.
    struct Upgrade {
        std::string itemName;
        std::optional<engine::Sprite> itemImg;
        std::int32_t levelReqired = 0;  // level count at which the item unlocks
    };

    // What the pop-up says once every item of the table has been unlocked.
    static constexpr const char* kAllUnlockedName = "Every item is unlocked";
    static constexpr const char* kAllUnlockedText = "you have unlocked every item";

    // Scene-set.
    std::vector<Upgrade> cUpgrade;
    engine::Ref<engine::Image> fillImg;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> levelRequiedTxt;
    engine::Ref<engine::Text> currentLvlText;  // not written
    engine::Ref<engine::Slider> ProgressSlider;
    engine::Ref<engine::Button> claimbtn;
    engine::Ref<engine::Button> cancelbtn;

    float tempAount = 0;
    std::int32_t difference = 0;
    float i = 0;

    void OnEnable() override;
    void Update() override;

    static std::int32_t itemNo();             // "ItemNo"
    static void itemNo(std::int32_t value);

    float amount() const;                     // "Amount" (a float)
    void amount(float value);
    std::int32_t time() const;                // "Times"
    void time(std::int32_t value);

private:
    void showButtons(bool claim);
    void showAllUnlocked();

    bool allUnlocked_ = false;  // this showing found the table finished
};
