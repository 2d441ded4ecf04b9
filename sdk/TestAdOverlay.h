#pragma once
// What a test advert looks like in the game: a real overlay drawn over everything, clearly
// labelled as a test advert, built with the engine's UI so it shows in the window and can be
// pressed in headless tests alike. Both advert stand-ins present their adverts here.
//
// - Full-screen (interstitial, app-open): a close button ("TestAdClose") appears after the
//   countdown (AdSettings::closeAfterSeconds).
// - Rewarded: the close button is there from the start; the reward is granted when the
//   countdown (rewardAfterSeconds) runs out, and closing before that closes without reward.
// - Banners: a labelled strip of the advert's size in phone points, at its position, scaled
//   to the window as a landscape phone 360 points high would be. They take no presses.
//
// While a full-screen test advert shows, the game is paused under it as a phone pauses a game
// an advert covers (engine PauseWhileShown): game time, physics, sequences and sound stand
// still and go on where they were when it closes. Countdowns run on real time.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "sdk/AdSource.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace sdk {

struct TestAdShow {
    AdFormat format = AdFormat::Interstitial;
    std::string network;           // shown on the advert ("Mediation", "Mobile ads")
    double closeAfterSeconds = 2;  // full-screen: when the close button appears
    double rewardAfterSeconds = 0; // rewarded (> 0): when the reward is granted
    bool earns = true;             // rewarded: whether the countdown ends with the reward
    std::function<void()> earned;  // the reward was granted
    std::function<void()> closed;  // the player closed the advert
};

// Phone points a banner's height is drawn against, in landscape.
inline constexpr float kPhonePointsHigh = 360;
// The overlay canvases' sort order: above every game canvas.
inline constexpr int kTestAdSortOrder = 1000;

// Builds the overlay at once (it survives scene loads until closed).
void presentTestAdvert(TestAdShow show);
// How many full-screen test adverts are on screen.
int testAdvertsShowing();
// The close button of the topmost full-screen test advert, when one shows and it is there.
engine::Button* testAdvertCloseButton();

// A banner overlay placed by an anchor on the screen (fractions from the bottom-left: top
// centre is (0.5, 1)); hideTestBanner removes it (any id, any number of times).
int showTestBanner(int widthPoints, int heightPoints, float anchorX, float anchorY, const std::string& label);
void hideTestBanner(int id);
// The banner's object while it shows.
engine::GameObject* testBannerObject(int id);

}  // namespace sdk
