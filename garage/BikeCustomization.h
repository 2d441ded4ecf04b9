#pragma once
// BikeCustomization: one bike's part catalogue, on that bike's showroom object. The index of an
// entry in its array is the part level used in every profile key of the part.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

class BikeCustomization : public engine::Component {
public:
    // The stat values are bar fills, 0..1, shown on the upgrade screen only.
    struct Body {
        std::string bodyName;
        engine::Ref<engine::GameObject> bodyModel;
        std::optional<engine::Sprite> bodyImg;
        std::int32_t bodyPrice = 0;
        float bodyBalance = 0, bodyAccelration = 0, bodySpeed = 0;
    };
    struct Engine {
        std::string engineName;
        engine::Ref<engine::GameObject> engineModel;
        std::optional<engine::Sprite> engineImg;
        std::int32_t enginePrice = 0;
        float engineBalance = 0, engineAccelration = 0, engineSpeed = 0;
    };
    struct FrontFork {
        std::string fForkname;
        engine::Ref<engine::GameObject> fForkModel;
        std::optional<engine::Sprite> fForkImg;
        std::int32_t fForkPrice = 0;
        float fForkBalance = 0, fForkAccelration = 0, fForkSpeed = 0;
    };
    struct RareFork {  // the rear fork
        std::string rForkname;
        engine::Ref<engine::GameObject> rForkModel;
        std::optional<engine::Sprite> rForkImg;
        std::int32_t rForkprice = 0;
        float rForkBalance = 0, rAccelration = 0, rForkSpeed = 0;
    };
    // A wheel set, shared by every bike: its ownership key has no bike number. The picture and
    // bars (this bike with the set fitted) show on the wheels tab like any part's.
    struct Wheels {
        std::string wheelName;
        engine::Ref<engine::GameObject> wheelModel;
        std::int32_t wheelPrice = 0;
        std::optional<engine::Sprite> wheelImg;
        float wheelBalance = 0, wheelAccelration = 0, wheelSpeed = 0;
    };
    struct BikeParts {
        std::vector<BikeCustomization::Body> Body;
        std::vector<BikeCustomization::Engine> Engine;
        std::vector<BikeCustomization::FrontFork> FrontFork;
        std::vector<BikeCustomization::RareFork> RearFork;
        std::vector<BikeCustomization::Wheels> Wheels;
    };

    BikeParts bikeparts;
    std::vector<engine::Ref<engine::GameObject>> UpgradePanel;

    // The catalogue in use: the last one created, or the browsed bike's once the upgrade
    // screen is open.
    inline static engine::Ref<BikeCustomization> instance;

    void Awake() override;
};
