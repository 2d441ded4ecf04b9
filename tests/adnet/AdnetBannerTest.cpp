// Banners: drawn at their position and size, replaced by a new request, kept away by a bought
// remove-ads (the one the mobile-ads network asks for when it has started included).
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

// The centre and size of a banner overlay, in window pixels.
struct Placed {
    Vector2 centre, size;
};

// Finds a banner's overlay by id and measures it from the scene's own objects, so the checks see
// what is drawn and not what was requested. An id without an object gives a default Placed.
Placed placed(int overlayId) {
    GameObject* root = sdk::testBannerObject(overlayId);
    if (!root) return {};
    auto* rect = root->transform()->find("Banner")->gameObject()->getComponent<RectTransform>();
    const auto& ui = Engine::current().subsystem<UiSystem>();
    const auto* canvas = root->getComponent<Canvas>();
    // sizeDelta is in canvas units, so the scale factor turns it into window pixels: 320x50 at a
    // factor of 2 is 640x100.
    return {ui.screenCenterOf(rect), rect->sizeDelta * canvas->scaleFactor()};
}

}  // namespace

using AdnetBanner = AdnetTest;

TEST_F(AdnetBanner, DrawnAtTheirPositionsScaledFromPhonePoints) {
    AdsManager& m = start();
    MobileAdsController& c = controller();
    ASSERT_TRUE(c.bannerView) << "the top banner comes with the start-up";
    m.Rect(true);
    // A frame runs so that the rectangle's load can finish before loaded() is checked.
    engine_.runFrames(1);
    ASSERT_TRUE(c.rectBannerView);
    ASSERT_TRUE(c.bannerView->loaded() && c.rectBannerView->loaded());
    // A 1280x720 window is 2 window pixels per phone point (360 points high).
    struct Case {
        const char* what;
        const sdk::MobileAds::BannerView& view;
        Vector2 centre, size;
    };
    // Heights are measured from the bottom of the window. The top banner is 100 pixels high and
    // touches the top edge, so its centre is at 720 - 50 = 670. The rectangle is 600x500 in the
    // corner, so its centre is at half of each, 300 and 250.
    const Case cases[] = {
        {"top banner: 320x50, top centre", *c.bannerView, {640, 720 - 50}, {640, 100}},
        {"rectangle: 300x250, bottom-left corner", *c.rectBannerView, {300, 250}, {600, 500}},
    };
    for (const Case& k : cases) {
        const Placed p = placed(k.view.overlayId());
        EXPECT_NEAR(p.centre.x, k.centre.x, 1) << k.what;
        EXPECT_NEAR(p.centre.y, k.centre.y, 1) << k.what;
        EXPECT_NEAR(p.size.x, k.size.x, 1) << k.what;
        EXPECT_NEAR(p.size.y, k.size.y, 1) << k.what;
    }
    // The point is the centre of the top banner, where a press would land on the banner if it took
    // any.
    EXPECT_EQ(Engine::current().subsystem<UiSystem>().raycast({640, 670}), nullptr)
        << "a test banner takes no presses from the game under it";

    m.Rect(false);
    engine_.runFrames(1);
    EXPECT_FALSE(c.rectBannerView);
    EXPECT_EQ(GameObject::find("TestBanner") != nullptr, true) << "the top banner stays";
}

TEST_F(AdnetBanner, ANewRequestReplacesTheBannerOfItsKind) {
    AdsManager& m = start();
    // Start-up has already made the top banner, so the count to return to includes it.
    const int before = sdk::MobileAds::liveBannerCount();
    m.Banner(true);
    m.Banner(true);
    engine_.runFrames(2);
    EXPECT_EQ(sdk::MobileAds::liveBannerCount(), before) << "one top banner, the newest";
    int drawn = 0;
    // Objects already marked as destroyed may still be listed, so they are left out of the count.
    for (GameObject* o : GameObject::allLoaded(true)) drawn += o->name() == "TestBanner" && !o->destroyed();
    EXPECT_EQ(drawn, 1);
    m.Banner(false);
    engine_.runFrames(1);
    EXPECT_FALSE(controller().bannerView);
    EXPECT_EQ(GameObject::find("TestBanner"), nullptr);
}

TEST_F(AdnetBanner, RemoveAdsKeepsEveryBannerAwayTheStartUpsToo) {
    // Remove-ads is set before start(), so the banner request at the end of initialisation is put
    // to the test as well.
    ads(false).RemoveAds(true);
    AdsManager& m = start();
    MobileAdsController& c = controller();
    // Checked first, so that the missing banner cannot be explained by a network that never
    // started.
    EXPECT_TRUE(c.isInitialize);
    EXPECT_FALSE(c.bannerView) << "a player who bought remove-ads gets no banner when the network starts";
    EXPECT_EQ(sdk::MobileAds::liveBannerCount(), 0);
    m.Banner(true);
    m.Rect(true);
    EXPECT_FALSE(c.bannerView) << "no top banner while adverts are removed";
    EXPECT_FALSE(c.rectBannerView);

    m.RemoveAds(false);
    m.Banner(true);
    ASSERT_TRUE(c.bannerView);
    // No frame has run since the request, so a view that is not yet loaded must be a new one.
    EXPECT_FALSE(c.bannerView->loaded()) << "a fresh top banner is requested";
    m.RemoveAds(true);
    // No Banner(false) call is needed: setting remove-ads destroys the view at once, without a
    // frame in between.
    EXPECT_FALSE(c.bannerView) << "buying remove-ads takes the top banner away";
}

TEST_F(AdnetBanner, ControllerStartUpConfiguresTheSdk) {
    start();
    const auto& conf = sdk::MobileAds::requestConfiguration();
    EXPECT_EQ(conf.tagForChildDirectedTreatment, sdk::MobileAds::ChildDirectedTreatment::Unspecified);
    // The whole list is compared, so the order counts: the simulator's id, then the one from the
    // settings.
    EXPECT_EQ(conf.testDeviceIds, (std::vector<std::string>{"SIMULATOR", settings.testDeviceId}))
        << "the test device id is the setting's";
    EXPECT_EQ(controller().bannerView->unitId(), "flipside-moto/banner");
    EXPECT_EQ(controller().bannerView->size().width, 320);
}

TEST_F(AdnetBanner, UnitIdsAreTrimmed) {
    AdsManager& m = ads(false);
    // White space of several kinds stands at both ends, so each side of the trimming is used.
    m.interstitialID = "  \tunit/with-space \n";
    EXPECT_EQ(MobileAdsController::UnitId(&AdsManager::interstitialID), "unit/with-space");
    // Blank throughout: this takes the early return in trim.
    m.interstitialID = "   ";
    EXPECT_EQ(MobileAdsController::UnitId(&AdsManager::interstitialID), "");
}
