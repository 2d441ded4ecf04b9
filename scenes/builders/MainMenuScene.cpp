/*
 * Builds the whole main menu in code: camera, canvas, top bar, one object per screen, the popups
 * and the music. buildMainMenuScene puts a MainmenuController on the canvas root, and the builders
 * then fill their screen and store in the controller the texts and panels it works with. Buttons
 * hold a pointer to the controller or to their panel's component and call it when pressed, so
 * control runs from widget to controller. The order of creation matters: it sets the screen
 * numbers and what is drawn on top.
 */
#include "scenes/builders/MainMenuScene.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiNavigation.h"
#include "menu/DailyRewardPanel.h"
#include "menu/LevelSelection.h"
#include "menu/Loading.h"
#include "menu/MainmenuController.h"
#include "menu/ModeSelection.h"
#include "menu/SoundController.h"
#include "profile/SoundSetting.h"
#include "menu/TextOnShow.h"
#include "menu/TextTypeWriter.h"
#include "menu/TweenUI.h"
#include "promo/FeedAddress.h"
#include "promo/MoreGamesWidgets.h"
#include "scenes/art/MenuArt.h"
#include "scenes/art/SynthClips.h"
#include "scenes/builders/MenuPlaceholderScreens.h"
#include "scenes/builders/MenuWidgets.h"
#include "scenes/builders/ProgressScreens.h"
#include "scenes/builders/SettingScreen.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelSummary.h"
#include "services/AdsManager.h"
#include "services/AdsManagerObject.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {
namespace {

// Indexed by stage: 0 desert, 1 snow, 2 ship. The same number picks the art, the level list and
// the click handler, so the order can't change here alone. These names go into object names; the
// labels below are what the player reads.
const char* const kEnvironmentNames[] = {"Desert", "Snow", "Ship"};
const char* const kEnvironmentLabels[] = {"DESERT", "SNOW", "SHIP"};
constexpr float kLevelButtonSize = 200;
// Centre to centre, which leaves 50 units between two buttons.
constexpr float kLevelButtonPitch = 250;

// A top-bar text placed by its right edge, `fromRight` in from the screen's right edge.
Text* rightOfBar(Image* bar, const std::string& name, const std::string& text, int fontSize, Vector2 fromRight,
                 Vector2 size, Color color, bool bold, TextAnchor align = TextAnchor::MiddleRight) {
    // The position given here is only a placeholder until the anchor moves to the bar's right edge
    // below.
    Text* t = label(bar, name, text, fontSize, {0, 0}, size, color, align, bold);
    RectTransform* rt = t->rectTransform();
    rt->anchorAt({1, 0.5f});
    rt->anchoredPosition = fromRight;
    return t;
}

// The top bar keeps its middle free for the top banner (320 x 50 phone points, centred: 960 x 150
// layout units on a 16:9 screen, 480 either side of the middle): the screen's title sits at the
// left, the rider's name over rank and cash at the right, both clear of it.
Text* topBar(GameObject* canvas, MainmenuController& menu) {
    Image* bar = createImage(canvas, "TopBar", {0, 0}, {0, 140}, Color{0.06f, 0.08f, 0.14f, 0.85f});
    RectTransform* rt = bar->rectTransform();
    // Anchored to both upper corners, so a sizeDelta width of 0 means the full screen width, and
    // the pivot at the top makes the 140 units hang down from the edge.
    rt->setAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 140};
    bar->raycastTarget = false;

    Text* title = label(bar, "ScreenName", "main menu", 56, {0, 0}, {430, 100}, kTextLight, TextAnchor::MiddleLeft, true);
    title->rectTransform()->anchorAt({0, 0.5f});
    // Starts 40 in and is 430 wide, so it ends at 470, 10 short of the banner on a 1920 wide
    // layout.
    title->rectTransform()->anchoredPosition = {40, 0};

    // Starts empty; the controller fills this text, the rank and the cash through the pointers
    // stored here.
    menu.myText = rightOfBar(bar, "PlayerName", "", kBodyText, {-30, 32}, {440, 56}, kTextDim, false);
    // The row is packed from the right edge inwards: cash covers 30 to 230, the coin 234 to 286,
    // the rank 300 to 385 and this label 395 to 470. Widening one of them means moving those to
    // its left, and the room ends at 480.
    rightOfBar(bar, "RankLabel", "RANK", kSmallText, {-395, -32}, {75, 56}, kTextDim, false);
    menu.rank = rightOfBar(bar, "Rank", "0", 40, {-300, -32}, {85, 64}, kTextLight, true, TextAnchor::MiddleLeft);

    Image* coin = createSpriteImage(bar, "Coin", MenuArt::coin(), {0, 0});
    coin->rectTransform()->anchorAt({1, 0.5f});
    // Centred again after the anchoring, so -260 is the coin's middle and not its right edge.
    coin->rectTransform()->pivot = {0.5f, 0.5f};
    coin->rectTransform()->sizeDelta = {52, 52};
    coin->rectTransform()->anchoredPosition = {-260, -32};
    coin->raycastTarget = false;
    menu.mainCoin = rightOfBar(bar, "Cash", "0", 44, {-30, -32}, {200, 64}, Color::fromHex(0xffd966), true);
    return title;
}

void buildMainScreen(GameObject* screen, MainmenuController& menu) {
    // The handlers run long after this function returns, so they copy a plain pointer. The
    // controller sits on the canvas root above these buttons.
    MainmenuController* m = &menu;
    Text* logo = label(screen, "Logo", "FLIPSIDE MOTO", 120, {0, 330}, {1600, 160}, Color::fromHex(0xffb347),
                       TextAnchor::MiddleCenter, true);
    auto* pulse = logo->gameObject()->addComponent<TweenUI>();
    pulse->ActionType = TweenUI::Type::Scale;
    pulse->StartPoint = {1, 1, 1};
    pulse->EndPoint = {1.04f, 1.04f, 1};
    pulse->CompleteTime = 1.2f;
    // Swings between the two scales, so the logo swells by 4 percent and shrinks back instead of
    // jumping to its first size.
    pulse->TweenType = Ease::PingPong;
    label(screen, "Tagline", "flip it, land it, keep your head up", kBodyText, {0, 235}, {1200, 60}, kTextDim);

    Button* play = button(screen, "Play", "PLAY", {0, 90}, {600, 150}, kPrimary, [m] { m->OpenModes(); }, 64);
    auto* slide = play->gameObject()->addComponent<TweenUI>();
    slide->StartPoint = {0, -40, 0};
    // The end point must equal the position given to the button above: the slide decides where
    // PLAY comes to rest, 130 units above its start. Move one and the other has to follow.
    slide->EndPoint = {0, 90, 0};
    slide->TweenType = Ease::OutBack;
    // The six buttons form two columns: 360 wide at x = -190 and 190 leaves a gap of 20, and rows
    // 130 apart with a height of 110 leave the same.
    button(screen, "Versus", "VERSUS", {-190, -70}, {360, 110}, kSecondary, [m] { m->OpenMultiplayerScreen(); });
    button(screen, "Garage", "GARAGE", {190, -70}, {360, 110}, kSecondary, [m] { m->OpenBikeScreen(); });
    button(screen, "Stats", "STATS", {-190, -200}, {360, 110}, kSecondary, [m] { m->OpenPlayerStats(); });
    button(screen, "Store", "STORE", {190, -200}, {360, 110}, kSecondary, [m] { m->OpenInapps(); });
    button(screen, "Stages", "STAGES", {-190, -330}, {360, 110}, kSecondary, [m] { m->OpenStagesScreen(); });
    // The controller gets the button's whole object, so it can show or hide the offer as one.
    menu.removeAdsOffer =
        button(screen, "NoAds", "NO ADS", {190, -330}, {360, 110}, kSecondary, [m] { m->OfferRemoveAds(); })->gameObject();

    button(screen, "DailyReward", "DAILY REWARD", {-700, 120}, {400, 110}, kPrimary, [m] { m->OpenRewardScreen(); }, 34);
    button(screen, "FreeCash", "FREE CASH", {-700, -10}, {400, 110}, kPrimary, [m] { m->ShowVideoForCash(); }, 34);
    button(screen, "Settings", "SETTINGS", {700, 120}, {400, 110}, kNeutral, [m] { m->OpenSettingScreen(); }, 34);
    button(screen, "RateUs", "RATE US", {700, -10}, {400, 110}, kNeutral, [m] { m->RateUs(); }, 34);
    button(screen, "MoreGames", "MORE GAMES", {700, -140}, {400, 110}, kNeutral, [m] { m->OnMoreGames(); }, 34);
    button(screen, "Privacy", "PRIVACY", {700, -270}, {400, 90}, kNeutral, [m] { m->OnPrivacyPolicy(); }, kSmallText);
    // The main screen has no screen to go back to, so its back button leads to the exit question.
    backButton(screen, [m] { m->OpenExitScreen(); }, "EXIT");
}

// Three cards side by side, one per environment. The cards and their lock covers go to
// ModeSelection in two lists that share the stage as index.
void buildModeScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    auto* modes = screen->addComponent<ModeSelection>();
    heading(screen, "CHOOSE AN ENVIRONMENT", 340);
    for (int stage = 0; stage < 3; ++stage) {
        // Gives -580, 0 and 580; with cards 520 wide that leaves 60 between them.
        const float x = static_cast<float>(stage - 1) * 580;
        // No caption of its own: the art and the label laid over the card take its place. The
        // stage is captured by value, as the loop variable is gone when the click comes.
        Button* b = button(screen, kEnvironmentNames[stage], "", {x, 0}, {520, 400}, kPanel,
                           [m, stage] { m->StageIndex(stage); });
        Image* art = createSpriteImage(b, "Art", MenuArt::environment(stage), {0, 40});
        art->rectTransform()->sizeDelta = {490, 276};
        art->raycastTarget = false;
        label(b, "Label", kEnvironmentLabels[stage], 56, {0, -150}, {480, 80}, kTextLight, TextAnchor::MiddleCenter, true);
        // A dark, half clear sheet with the art's position and size, created after it so that it
        // lies on top. It takes no clicks itself; the button below still gets them.
        Image* lock = createImage(b, "Lock", {0, 40}, {490, 276}, Color{0, 0, 0, 0.55f});
        lock->raycastTarget = false;
        Image* padlock = createSpriteImage(lock, "Padlock", MenuArt::padlock(), {0, 0});
        padlock->rectTransform()->sizeDelta = {130, 130};
        padlock->raycastTarget = false;
        // Both lists must grow together, or a lock would belong to another card.
        modes->modes.push_back(b);
        modes->locks.push_back(lock);
    }
    label(screen, "Hint", "Finish every level of an environment to open the next", kSmallText, {0, -270}, {1400, 50},
          kTextDim);
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

// One level button: the face, its lock icon as the first child, then the level number.
Button* levelButton(GameObject* content, int stage, int level, LevelSelection* selection) {
    // Centre of the button, counted from the left end of the list: 125 for level 0, 375 for level
    // 1, 625 for level 2.
    const float x = kLevelButtonPitch / 2 + static_cast<float>(level) * kLevelButtonPitch;
    // Levels count from 0 in code and from 1 in names and on screen, so stage 0, level 0 is
    // DesertLevel1.
    RectTransform* rt = createUiObject(content, std::string(kEnvironmentNames[stage]) + "Level" + std::to_string(level + 1));
    rt->anchorAt({0, 0.5f});
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {x, 0};
    rt->sizeDelta = {kLevelButtonSize, kLevelButtonSize};
    auto* face = rt->gameObject()->addComponent<Image>();
    // Starts out locked; the faces for the other states are handed to LevelSelection by the level
    // screen.
    face->sprite = MenuArt::levelFace(MenuArt::LevelFace::Locked);
    auto* b = rt->gameObject()->addComponent<Button>();
    b->targetGraphic = face;
    // Has to be created before the other children to be the first one.
    Image* lock = createSpriteImage(rt, "Lock", MenuArt::padlock(), {0, -55});
    lock->rectTransform()->sizeDelta = {64, 64};
    lock->raycastTarget = false;
    label(rt, "Text", std::to_string(level + 1), 72, {0, 20}, {180, 110}, kTextLight, TextAnchor::MiddleCenter, true);
    // The best medal and time, and a button to watch the best run (LevelSelection shows them).
    label(rt, "Medal", "", 22, {0, 78}, {196, 34}, kTextLight, TextAnchor::MiddleCenter, true);
    // Hangs just under the face: it spans 99 to 135 below the centre, while the face ends at 100.
    // The cast relies on GameMode numbering its first three values in stage order.
    Button* watch = button(rt->gameObject(), "Watch", "WATCH", {0, -117}, {140, 36}, kNeutral,
                           [selection, stage, level] { selection->WatchClick(static_cast<GameMode>(stage), level); }, 22);
    // Hidden until there is something to watch.
    watch->gameObject()->setActive(false);
    // The stage is fixed per button, so the choice between the three handlers has the same result
    // on every click. The level passed on is the one counted from 0.
    b->onClick.addListener([selection, stage, level] {
        if (stage == 0) selection->DesertLevelClick(level);
        else if (stage == 1) selection->SnowLevelClick(level);
        else selection->ShipLevelClick(level);
    });
    return b;
}

// Builds one page per environment, with a level list that scrolls sideways, and hands pages,
// buttons and scrollbars to LevelSelection. The loading screen is only passed on, so it may still
// be empty at this point.
void buildLevelScreen(GameObject* screen, GameObject* loadingScreen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    auto* selection = screen->addComponent<LevelSelection>();
    selection->completed = MenuArt::levelFace(MenuArt::LevelFace::Completed);
    selection->selected = MenuArt::levelFace(MenuArt::LevelFace::Next);
    selection->locked = MenuArt::levelFace(MenuArt::LevelFace::Locked);
    selection->loadingScreen = loadingScreen;
    selection->scrolSpeed = 4;
    for (int stage = 0; stage < 3; ++stage) {
        RectTransform* panel = createUiObject(screen, std::string(kEnvironmentNames[stage]) + "Levels");
        panel->stretch();
        heading(panel, std::string(kEnvironmentLabels[stage]) + " LEVELS", 320);
        Image* art = createSpriteImage(panel, "Art", MenuArt::environment(stage), {0, 0});
        art->rectTransform()->stretch(0, 0, 0, 0);
        art->color = Color{1, 1, 1, 0.18f};
        art->raycastTarget = false;
        // The art was created after the heading, so it is moved to the front of the child list to
        // be drawn behind the rest of the page.
        art->transform()->setSiblingIndex(0);
        ScrollRect* view = createScrollView(panel, "LevelList", {0, 10}, {1500, 300}, true);
        auto* content = view->content.get();
        // One pitch per level. The first centre is half a pitch in, so the last one ends half a
        // pitch before the right end and both margins match.
        content->sizeDelta = {kLevelButtonPitch * kLevelsPerEnvironment, content->sizeDelta.y};
        // Must be a reference: the buttons pushed below have to land in the selection's own list
        // and not in a copy.
        auto& buttons = stage == 0 ? selection->desertLevel : stage == 1 ? selection->snowLevel : selection->shipLevel;
        for (int level = 0; level < kLevelsPerEnvironment; ++level)
            buttons.push_back(levelButton(content->gameObject(), stage, level, selection));
        // Page and scrollbar are added once per stage, so the same index finds both.
        selection->stagesScreen.push_back(panel->gameObject());
        selection->scrollbar.push_back(view->horizontalScrollbar);
        // No page shows by itself; otherwise the three would lie over each other.
        panel->gameObject()->setActive(false);
    }
    button(screen, "PageLeft", "<", {-840, 10}, {110, 160}, kNeutral, [selection] { selection->Left(); }, 72);
    button(screen, "PageRight", ">", {840, 10}, {110, 160}, kNeutral, [selection] { selection->Right(); }, 72);
    label(screen, "Legend", "green: completed    orange: next to ride    grey: locked", kSmallText, {0, -250},
          {1400, 50}, kTextDim);
    backButton(screen, [m] { m->OpenModes(); });
}

void buildLoadingScreen(GameObject* screen) {
    // Opaque: it opens over the level screen.
    Image* cover = createSpriteImage(screen, "Backdrop", MenuArt::backdrop(), {0, 0});
    cover->rectTransform()->stretch(0, 0, 0, -140);
    heading(screen, "LOADING", 120);
    Slider* bar = createSlider(screen, "Progress", {0, 0}, {1100, 44}, false);
    // The bar only displays progress, so the player can't drag it.
    bar->interactable = false;
    Text* percent = label(screen, "Percentage", "0 %", 48, {0, -80}, {400, 80}, kTextLight, TextAnchor::MiddleCenter, true);
    Text* tip = label(screen, "Tip", "Lean back in the air to flip. Land on both wheels, and keep your head off the ground!",
                      kBodyText, {0, -220}, {1500, 120}, kTextDim);
    tip->gameObject()->addComponent<TextTypeWriter>();
    // The chosen level's idea, shown each time the screen opens.
    Text* idea = label(screen, "LevelIdea", "", kBodyText, {0, 270}, {1500, 70}, kTextLight);
    idea->gameObject()->addComponent<TextOnShow>()->text = [] {
        // Looked up when the text is shown and not when the menu is built, since the level is
        // chosen in between.
        const std::string level = chosenLevelName();
        // With no level chosen nothing is read and the line stays empty. A level without an idea
        // also ends up as an empty text, so no bare title appears.
        const std::string line = level.empty() ? "" : readLevelSummary(level).idea;
        if (line.empty()) return std::string();
        const LevelName name = parseLevelName(level);
        std::string title = name.folder;
        // The cast to unsigned char is required: toupper has undefined behaviour for negative char
        // values. For desert/2 the line begins with "DESERT 2: ".
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return title + " " + std::to_string(name.number) + ": " + line;
    };
    auto* loading = screen->addComponent<Loading>();
    loading->slider = bar;
    loading->progressText = percent;
}

// The back mark is on NO, which returns to the main menu, so leaving the game takes a deliberate
// YES.
void buildExitScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "LEAVE THE GAME?", 150);
    button(screen, "Yes", "YES", {-220, -40}, {360, 120}, kPrimary, [m] { m->OnExit(); });
    Button* no = button(screen, "No", "NO", {220, -40}, {360, 120}, kNeutral, [m] { m->OpenMainmenuScreen(); });
    markBack(no);
}

GameObject* noCashPanel(GameObject* canvas, MainmenuController& menu) {
    MainmenuController* m = &menu;
    GameObject* box = popup(canvas, "NoCash", "NOT ENOUGH CASH");
    label(box, "Message", "Win races or watch a video for free cash.", kBodyText, {0, 40}, {900, 120}, kTextDim);
    button(box, "FreeCash", "FREE CASH", {-200, -170}, {340, 110}, kPrimary, [m] { m->ShowVideoForCash(); });
    markBack(button(box, "Ok", "OK", {200, -170}, {340, 110}, kNeutral, [m] { m->CloseNocashScreen(); }));
    // popup gives back the inner box, where the contents go. The controller needs the object
    // around it, so that hiding the popup takes the whole of it away.
    return box->transform()->parent()->gameObject();
}

GameObject* dailyRewardPanel(GameObject* canvas) {
    GameObject* box = popup(canvas, "DailyRewardPanel", "DAILY REWARD");
    GameObject* overlay = box->transform()->parent()->gameObject();
    // The component sits on the outer object, so it is switched on and off together with the
    // popup.
    auto* panel = overlay->addComponent<DailyRewardPanel>();
    // A missing or malformed prize file must not keep the menu from opening. The error is logged
    // and the panel gets a reward with no prizes, so its pointer is set in both cases. Other kinds
    // of exception pass through.
    try {
        panel->reward = std::make_shared<sdk::DailyReward>(loadDailyPrizes());
    } catch (const AssetError& e) {
        Debug::logError(std::string("daily reward: ") + e.what());
        panel->reward = std::make_shared<sdk::DailyReward>(std::vector<sdk::DailyPrize>{});
    }
    panel->statusText = label(box, "Status", "", kBodyText, {0, 90}, {900, 60}, kTextDim);
    panel->prizeText = label(box, "Prize", "", 56, {0, 10}, {900, 90}, Color::fromHex(0xffd966), TextAnchor::MiddleCenter, true);
    panel->claimButton = button(box, "Claim", "CLAIM", {-200, -170}, {340, 110}, kPrimary, [panel] { panel->Claim(); });
    markBack(button(box, "Close", "CLOSE", {200, -170}, {340, 110}, kNeutral, [panel] { panel->Close(); }));
    return overlay;
}

GameObject* welcomeBack(GameObject* canvas, MainmenuController& menu) {
    MainmenuController* m = &menu;
    GameObject* box = popup(canvas, "WelcomeBack", "WELCOME BACK");
    label(box, "Message", "Good to see you again, rider. Your daily reward is waiting.", kBodyText, {0, 40},
          {900, 140}, kTextDim);
    // Closes this popup before opening the reward, so the two don't lie over each other.
    button(box, "Reward", "DAILY REWARD", {-200, -170}, {340, 110}, kPrimary, [m] {
        m->ClosePopup();
        m->OpenRewardScreen();
    }, 34);
    markBack(button(box, "Ok", "OK", {200, -170}, {340, 110}, kNeutral, [m] { m->ClosePopup(); }));
    return box->transform()->parent()->gameObject();
}

GameObject* namePanel(GameObject* canvas, MainmenuController& menu) {
    MainmenuController* m = &menu;
    GameObject* box = popup(canvas, "NamePanel", "WHAT'S YOUR NAME?");
    InputField* field = createInputField(box, "NameField", "type your name", {0, 20}, {700, 110}, 48);
    field->characterLimit = 16;
    Text* typed = field->textComponent.get();
    // The controller reads the name from this text object, which is why the listener below keeps
    // it up to date.
    menu.inputText = typed;
    // The panel reads the typed name from the field's text at once, not at the next redraw.
    field->onValueChanged.addListener([typed](std::string value) {
        if (typed) typed->text = std::move(value);
    });
    // DONE also carries the back mark, so going back takes the same path as confirming; there is
    // no separate cancel.
    markBack(button(box, "Done", "DONE", {0, -170}, {360, 110}, kPrimary, [m] { m->Done(); }));
    return box->transform()->parent()->gameObject();
}

GameObject* restorePanel(GameObject* canvas, MainmenuController& menu) {
    MainmenuController* m = &menu;
    GameObject* box = popup(canvas, "RestorePurchase", "RESTORE PURCHASES");
    // The opening text explains what can be restored; the controller keeps the pointer so it can
    // put a message in its place.
    menu.restoreMessage = label(box, "Message", "Remove ads and unlock all, bought with this store account, come back here.",
                                kBodyText, {0, 40}, {900, 140}, kTextDim);
    button(box, "RestorePurchases", "RESTORE", {-200, -170}, {340, 110}, kPrimary, [m] { m->RestorePurchases(); });
    markBack(button(box, "Close", "CLOSE", {200, -170}, {340, 110}, kNeutral, [m] { m->OnCloseRestore(); }));
    return box->transform()->parent()->gameObject();
}

// The one music object: the live one when an earlier visit left it playing on.
GameObject* musicObject() {
    // Reusing the live object avoids a second track on top of the first. When its source is
    // already enabled nothing is touched, and the music runs on without starting over.
    if (SoundController::live) {
        GameObject* music = SoundController::live->gameObject();
        // The music comes back as the player left it: a switch turned off in the race stays off.
        if (auto* source = music->getComponent<AudioSource>(); source && !source->enabled() && SoundSetting::musicOn()) {
            // Enabled first, then played: a disabled source can't be started.
            source->setEnabled(true);
            source->play();
        }
        return music;
    }
    GameObject* music = GameObject::create("Music");
    auto* source = music->addComponent<AudioSource>();
    source->setClip(SynthClips::menuMusic());
    source->setLoop(true);
    source->setGroup(AudioGroup::Music);  // the settings' music volume
    source->setVolume(0.5f);
    source->setPlayOnAwake(true);
    music->addComponent<SoundController>();
    return music;
}

}  // namespace

// Reads the prizes in file order and throws AssetError at the first bad entry, naming its path. An
// empty list is accepted and gives an empty result.
std::vector<sdk::DailyPrize> loadDailyPrizes(const std::string& relativePath) {
    const AssetFile file = AssetFile::load(relativePath);
    const auto& list = file.require(file.root(), "prizes", "prizes");
    if (!list.is_array()) file.fail("prizes", "must be a list");
    std::vector<sdk::DailyPrize> prizes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "prizes[" + std::to_string(i) + "]";
        const std::string name = file.text(list[i], "label", path + ".label", "");
        if (name.empty()) file.fail(path + ".label", "needs a text");
        const float amount = file.number(list[i], "amount", path + ".amount");
        // The range is tested first, so the cast to int only sees values that fit. The last test
        // finds fractions: 12.5 becomes 12 and no longer matches. Whole numbers up to 1000000 are
        // exact in a float, so valid amounts pass.
        if (amount < 0 || amount > 1000000 || amount != static_cast<float>(static_cast<int>(amount)))
            file.fail(path + ".amount", "must be a whole amount from 0 to 1000000");
        prizes.push_back({name, static_cast<int>(amount)});
    }
    return prizes;
}

void buildMainMenuScene(const std::string& feedUrl) {
    createAdsManagerObject();  // the copy removes itself when one lives on from an earlier visit
    promo::createMoreGamesLoader(promo::feedAddress(feedUrl));  // likewise

    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<Camera>();
    cameraObject->addComponent<AudioListener>();

    Canvas* canvas = createCanvas("MenuCanvas");
    GameObject* root = canvas->gameObject();
    root->addComponent<UiNavigationArea>();
    // The first child of the canvas, so the bar, the screens and the popups are drawn over it. It
    // takes no clicks.
    Image* backdrop = createSpriteImage(root, "Backdrop", MenuArt::backdrop(), {0, 0});
    backdrop->rectTransform()->stretch();
    backdrop->raycastTarget = false;

    auto* menu = root->addComponent<MainmenuController>();
    // The controller has to exist before the bar is built, because topBar stores its name, rank
    // and cash texts in it.
    menu->screenNameText = topBar(root, *menu);
    auto* click = root->addComponent<AudioSource>();
    click->setClip(SynthClips::buttonClick());
    menu->click = click;

    GameObject* screens = createUiObject(root, "Screens")->gameObject();
    screens->getComponent<RectTransform>()->stretch();
    // The position in this list is the screen's number. It must agree with ScreenIndex, which both
    // the calls below and the controller's screen list rely on, so a new screen is added in both
    // places at the same index.
    const char* names[] = {"MainScreen",  "LevelScreen",  "LoadingScreen",  "SettingScreen", "ExitScreen",
                           "StageScreen", "BikeStore",    "BikeUpgrade",    "PlayerStats",   "InappsScreen",
                           "ModeScreen",  "MultiplayerScreen", "VersesScreen"};
    std::vector<GameObject*> list;
    // All screens are created before one of them is filled, since the level screen needs the
    // loading screen's object, which comes after it.
    for (const char* name : names) list.push_back(screen(screens, name));
    for (GameObject* s : list) menu->screen.push_back(s);
    const ScreenIndex at;
    buildMainScreen(list[at.mainmenuScreen], *menu);
    buildLevelScreen(list[at.levelScreen], list[at.loadingScreen], *menu);
    buildLoadingScreen(list[at.loadingScreen]);
    buildSettingScreen(list[at.settingScreen], *menu);
    buildExitScreen(list[at.exitScreen], *menu);
    buildStagesScreen(list[at.stageScreen], *menu);
    buildBikeStoreScreen(list[at.bikeStore], *menu);
    buildBikeUpgradeScreen(list[at.BikeUpgrade], *menu);
    buildPlayerStatsScreen(list[at.playerStats], *menu);
    buildInappsScreen(list[at.inappsScreen], *menu);
    buildModeScreen(list[at.modeScreen], *menu);
    buildMultiplayerScreen(list[at.multiplayerScreen], *menu);
    buildVersesScreen(list[at.versesScreen], *menu);
    // The rotating more-games button, under the left column; hidden until the feed is ready.
    MoreGamesList* moreGames = promo::createMoreGamesList(list[at.mainmenuScreen], "MoreGamesList", {-700, -200});
    moreGames->SwipePosition = {0, 0};

    // The popups are created after the Screens object and directly under the canvas, so they cover
    // whichever screen is open and don't vanish when screens change.
    menu->noCashScreen = noCashPanel(root, *menu);
    menu->dailyReward = dailyRewardPanel(root);
    menu->popUp = welcomeBack(root, *menu);
    menu->namePanel = namePanel(root, *menu);
    menu->RestorePurchase = restorePanel(root, *menu);
    // Either a new object or the one still playing from an earlier visit; the controller is new
    // each time and has to be given it again.
    menu->sound = musicObject();
}

}  // namespace scenes
