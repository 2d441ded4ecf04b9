/*
 * Draws labelled placeholder adverts on canvases that survive scene changes. A full-screen one
 * gets a TestAdvertScreen, whose Update counts the time and grants the reward or reveals the close
 * button, and whose Close destroys the canvas and reports back. Open screens are kept in a list,
 * newest last, and finished ones are dropped when the list is queried or extended. Banners are
 * kept in a map under the id showTestBanner() hands out, and hideTestBanner() takes that id to
 * remove them.
 */
#include "sdk/TestAdOverlay.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PauseWhileShown.h"
#include "engine/core/Time.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigation.h"

using namespace engine;

namespace sdk {
namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.1f, 1};
constexpr Color kStripe{0.95f, 0.75f, 0.1f, 1};
constexpr Color kTextLight{0.95f, 0.95f, 0.95f, 1};
constexpr Color kTextDim{0.7f, 0.72f, 0.78f, 1};
constexpr Color kClose{0.85f, 0.85f, 0.85f, 1};
constexpr Color kBannerFill{0.98f, 0.85f, 0.3f, 0.92f};
constexpr Color kBannerText{0.15f, 0.12f, 0.05f, 1};

const char* formatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::RectBanner: return "Rectangle banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::RewardedVideo: return "Rewarded video";
        case AdFormat::AppOpen: return "App-open advert";
    }
    return "Advert";
}

// Rounds up so the count does not show 0 while time remains: 4.2 gives "5", and -0.1 is clamped to
// "0".
std::string secondsLeft(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))); }

// The running overlay of one full-screen test advert.
class TestAdvertScreen : public Component {
public:
    TestAdShow show;
    Ref<Text> countdown;
    Ref<Button> close;

    bool rewarded() const { return show.rewardAfterSeconds > 0; }

    void Update() override {
        if (finished_) return;
        // PauseWhileShown holds the game still under the advert, so a countdown on scaled time
        // would stand still with it.
        elapsed_ += Time::unscaledDeltaTime();
        if (rewarded()) {
            // The small tolerance lets a sum of frame times that falls a hair short of the limit
            // still count as having reached it.
            if (!rewardDecided_ && elapsed_ + 1e-6 >= show.rewardAfterSeconds) {
                // The decision falls once, whether or not the reward is earned. Closing before
                // this point means `earned` is not called.
                rewardDecided_ = true;
                countdown->text = show.earns ? "Reward granted - close to go on" : "No reward this time";
                if (show.earns && show.earned) show.earned();
            } else if (!rewardDecided_) {
                countdown->text = "Reward in " + secondsLeft(show.rewardAfterSeconds - elapsed_);
            }
        } else if (!close->gameObject()->activeSelf()) {
            if (elapsed_ + 1e-6 >= show.closeAfterSeconds) {
                close->gameObject()->setActive(true);
                countdown->text = "";
            } else {
                countdown->text = "Close in " + secondsLeft(show.closeAfterSeconds - elapsed_);
            }
        }
    }

    void Close() {
        if (finished_) return;
        // Set first, so a second press cannot report the closing twice, and prune() can drop the
        // screen even if its object still lingers.
        finished_ = true;
        destroy(gameObject());
        if (show.closed) show.closed();
    }

    bool finished() const { return finished_; }

private:
    double elapsed_ = 0;
    bool rewardDecided_ = false;
    bool finished_ = false;
};

std::vector<Ref<TestAdvertScreen>>& screens() {
    static std::vector<Ref<TestAdvertScreen>> s;
    return s;
}

std::map<int, Ref<GameObject>>& banners() {
    static std::map<int, Ref<GameObject>> b;
    return b;
}

void prune() {
    std::erase_if(screens(), [](const Ref<TestAdvertScreen>& s) { return !s || s->finished(); });
}

}  // namespace

void presentTestAdvert(TestAdShow show) {
    // Banners sit at kTestAdSortOrder itself, so the first advert at +1 covers them. With one
    // advert already listed the next gets +2 and lies on top of it.
    Canvas* canvas = createCanvas("TestAdvert", kTestAdSortOrder + static_cast<int>(screens().size()) + 1);
    GameObject* root = canvas->gameObject();
    dontDestroyOnLoad(root);
    root->addComponent<PauseWhileShown>();  // the game stands still under the advert
    root->addComponent<UiNavigationArea>();  // the keys and a pad reach the close button
    createPanel(canvas, "Backdrop", kBackdrop);  // covers and takes every press below it
    createImage(canvas, "Stripe", {0, 370}, {1920, 16}, kStripe);  // under the close button
    Text* title = createText(canvas, "Title", "TEST ADVERT", 120, {0, 250}, {1600, 170});
    title->color = kStripe;
    title->fontStyle = FontStyle::Bold;
    const bool rewarded = show.rewardAfterSeconds > 0;
    Text* what = createText(canvas, "Format", std::string(formatTitle(show.format)) + " from " + show.network, 56,
                            {0, 90}, {1600, 90});
    what->color = kTextLight;
    Text* note = createText(canvas, "Note",
                            rewarded ? "Not a real advert. Watch to the end for the reward; closing early gives none."
                                     : "Not a real advert: the game's stand-in for one.",
                            40, {0, -20}, {1600, 80});
    note->color = kTextDim;
    Text* countdown = createText(canvas, "Countdown", "", 64, {0, -180}, {1400, 100});
    countdown->color = kTextLight;
    Button* close = createButton(canvas, "TestAdClose", "CLOSE", {0, 0}, {300, 110}, 44);
    close->targetGraphic->color = kClose;
    close->rectTransform()->anchorAt({1, 1});
    close->rectTransform()->pivot = {1, 1};
    close->rectTransform()->anchoredPosition = {-40, -40};
    close->gameObject()->addComponent<BackButton>();  // Esc or B close it once it shows

    auto* screen = root->addComponent<TestAdvertScreen>();
    screen->show = std::move(show);
    screen->countdown = countdown;
    screen->close = close;
    close->onClick.addListener([screen] { screen->Close(); });
    // A rewarded advert can be closed from the start, at the cost of the reward; for other formats
    // Update reveals the button later.
    close->gameObject()->setActive(rewarded);
    // Must come after the fields are filled, since Update reads show, countdown and close. With a
    // closeAfterSeconds of 0 it already reveals the button here.
    screen->Update();  // the first countdown text at once
    prune();
    screens().push_back(screen);
}

int testAdvertsShowing() {
    prune();
    return static_cast<int>(screens().size());
}

Button* testAdvertCloseButton() {
    prune();
    if (screens().empty()) return nullptr;
    Button* close = screens().back()->close.get();
    // Null while the newest advert's button is hidden, even if an older advert beneath it could be
    // closed.
    return close && close->gameObject()->activeSelf() ? close : nullptr;
}

int showTestBanner(int widthPoints, int heightPoints, float anchorX, float anchorY, const std::string& label) {
    static int lastId = 0;
    Canvas* canvas = createCanvas("TestBanner", kTestAdSortOrder);
    // Layout units are phone points: the canvas follows the window's height only.
    canvas->referenceResolution = {kPhonePointsHigh * 16 / 9, kPhonePointsHigh};
    canvas->matchWidthOrHeight = 1;
    dontDestroyOnLoad(canvas->gameObject());
    const Vector2 size{static_cast<float>(widthPoints), static_cast<float>(heightPoints)};
    Image* strip = createImage(canvas, "Banner", {0, 0}, size, kBannerFill);
    // The strip takes no presses, so they reach the game's own controls beneath it.
    strip->raycastTarget = false;
    RectTransform* rect = strip->rectTransform();
    rect->anchorAt({anchorX, anchorY});
    // A pivot equal to the anchor keeps the strip inside the screen edge: at {0.5, 0} the middle
    // of its bottom edge rests on the middle of the screen's.
    rect->pivot = {anchorX, anchorY};
    rect->anchoredPosition = {0, 0};
    Text* text = createText(strip, "Label", "TEST ADVERT - " + label, heightPoints >= 100 ? 20 : 14, {0, 0},
                            {size.x - 8, size.y - 4});
    text->color = kBannerText;
    text->raycastTarget = false;
    // Ids start at 1, which leaves 0 free to mean no banner, as BannerView::destroy() uses it.
    banners()[++lastId] = canvas->gameObject();
    return lastId;
}

void hideTestBanner(int id) {
    auto it = banners().find(id);
    if (it == banners().end()) return;
    // The reference is empty if the object was destroyed some other way; the map entry is removed
    // in either case.
    if (it->second) destroy(it->second.get());
    banners().erase(it);
}

GameObject* testBannerObject(int id) {
    auto it = banners().find(id);
    return it == banners().end() ? nullptr : it->second.get();
}

}  // namespace sdk
