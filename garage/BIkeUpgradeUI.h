#pragma once
// BIkeUpgradeUI: the upgrade screen for the browsed bike (BikeUI::mybike). Five category tabs
// (0 body, 1 engine, 2 front fork, 3 rear fork, 4 wheels), a row of part slots, a preview of
// the tapped part on the showroom model with its name, bars and price, buying with cash, and
// "next" storing the previewed part as the bike's chosen one. The discount panel's operations
// (a rewarded video lowers the previewed part's stored price) live here too.
//
// Profile keys (b the browsed bike, u the part level): b + "Body"/"Engine"/"Ffork"/"Rfork" + u +
// "Purchased" for ownership, "Wheel" + u + "Purchased" for wheel sets (shared by every bike),
// "Bike_" + b + "_UpGrade_Body" etc. for the chosen parts, (catalogue price + b) + "Body_Price"
// etc. for the current prices and (b + category + u) + "Discount" for the discounts taken.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BIkeUpgradeUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> upgradesButton;  // category tabs; child 0 is the label
    std::optional<engine::Sprite> selectUpgrade, unSelectUpgrade;
    engine::Color selectColor{1, 1, 1, 1}, unselectColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::Text> upgradePrice;
    engine::Ref<engine::Text> nameText;
    std::vector<engine::Ref<engine::GameObject>> mybikes;  // showroom bikes, each with a BikeCustomization
    engine::Ref<engine::Image> blncImg, accelImg, speedImg;
    float fillSpeed = 3;  // per second
    float cBlncfill = 0, cAccelfill = 0, cSpeedfill = 0;
    std::vector<engine::Ref<engine::Button>> upgradeButtons;  // part slots: slot index = part level
    std::optional<engine::Sprite> select, unSelect;
    std::vector<engine::Ref<engine::Image>> upgradesImges;  // pictures on the first four slots
    engine::Ref<engine::Button> upgrade;  // buy
    engine::Ref<engine::Button> selectbtn;
    engine::Ref<engine::Button> nextbtn;
    engine::Ref<engine::GameObject> discountPanel;
    engine::Ref<engine::Button> discountBtn;
    bool isClick = false;
    int forSet = 0, myCurrentUpgradeIndex = 0;
    std::int32_t currentUpgrade = 0;
    bool discountbool = false;
    int disIndex = 0;
    std::int32_t totalPrice = 0;

    inline static std::int32_t upgradeType = 0;
    inline static std::int32_t showDiscountId = 0;
    inline static engine::Ref<BIkeUpgradeUI> instance;

    void Awake() override;
    void OnEnable() override;
    // Leaving the screen takes the previews off the browsed bike's model: it wears its chosen
    // parts and fitted wheels again, in the store and wherever the model shows next.
    void OnDisable() override;
    void Update() override;

    void OnUpgradeClick(int index);
    void Upgrade(int index);
    void BuyUpgrade();
    void RecentSelect();
    void bodyUpgrade(int UpgradeId);
    void EngineUpgrade(int UpgradeId);
    void FrontForkUpgrade(int UpgradeId);
    void RareForkUpgrade(int UpgradeId);
    void WheelsUpgrade(int UpgradeId);
    void Buybody();
    void BuyEngine();
    void BuyFrontFork();
    void BuyRareFork();
    void BuyWheels();
    void UpdateUI(int index);
    void SelectUnselect(int index);

    // Current prices of the previewed part on the browsed bike: the stored price, or the
    // catalogue price while none is stored.
    std::int32_t BodyPrice() const;
    void BodyPrice(std::int32_t value);
    std::int32_t EnginePrice() const;
    void EnginePrice(std::int32_t value);
    std::int32_t FrontForkPrice() const;
    void FrontForkPrice(std::int32_t value);
    std::int32_t RareForkPrice() const;
    void RareForkPrice(std::int32_t value);

    // The chosen part levels of the browsed bike.
    static std::int32_t body();
    static void body(std::int32_t value);
    static std::int32_t Engine();
    static void Engine(std::int32_t value);
    static std::int32_t FrontFork();
    static void FrontFork(std::int32_t value);
    static std::int32_t RareFork();
    static void RareFork(std::int32_t value);

    // Discounts.
    void OnDiscountPanel();
    void OffDiscountPanel();
    void ShowVideoForDiscount();
    void Discount();
    std::int32_t discountId() const;  // discounts taken on the previewed part
    void discountId(std::int32_t value);

    // The new price after one more discount: count × 5 percent off p, the removed amount
    // truncated, never below 0.
    static std::int32_t discountedPrice(std::int32_t p, std::int32_t count);

private:
    // One preview or buy routine, shared by the four priced categories.
    struct Category;
    void previewPart(const Category& c, int UpgradeId);
    void buyPart(const Category& c);
    std::int32_t priceOf(const Category& c) const;
    void storePrice(const Category& c, std::int32_t value);
    static const Category& category(int type);
};
