#pragma once
// BikeUI: the bike store screen. One bike is in view at a time, as a model in the showroom,
// with its name, price and three stat bars gliding toward its values. Arrows and thumbnails
// browse (wrapping past either end), Buy spends cash, and selecting opens the upgrade screen.
//
// Bike ownership is the profile key "Bike" + b + "Purchased"; a bike priced 0 counts as owned.
// The browsed and selected bike numbers are class-wide for the whole run, never stored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One row of the store's catalogue.
struct BikeStore {
    std::string bikeName;
    engine::Ref<engine::GameObject> model;  // the showroom model
    std::int32_t price = 0;                 // 0: free, counts as owned
    float balance = 0;                      // bar fills, 0..1
    float accelration = 0;
    float topSpeed = 0;
};

class BikeUI : public engine::Component {
public:
    engine::Ref<engine::Text> bName;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> blncImg, accelImg, speedImg;
    engine::Ref<engine::Image> ownImg, selectedImg;
    engine::Ref<engine::Button> buyButton, selectButton, nextButton;
    std::vector<engine::Ref<engine::Image>> locks;
    std::vector<BikeStore> bike;
    std::vector<engine::Ref<engine::Button>> bikeButton;  // thumbnails; child 0 is the lock icon
    std::optional<engine::Sprite> selectBike, unSelectBike;
    float speed = 3;     // bar fill speed, per second
    bool click = false;  // the bars animate once a bike has been shown

    inline static engine::Ref<BikeUI> instance;
    inline static std::int32_t currentBike = 0;   // in view
    inline static std::int32_t mybike = 0;        // browsed: the upgrade screen edits this bike
    inline static std::int32_t selectedBike = 0;  // chosen for riding: the race builds this bike

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ShowBike(int index);
    void LeftBtn();
    void RightBtn();
    void Buy();
    void SelectedBike();
    void UpgradeButton();
    void Back();
    void purcahsed(int index);

    // True when bike `index` is owned: its key holds 1 or its price is 0.
    bool isOwned(int index) const;

private:
    void showLockOf(int index, bool shown);
};
