#include "scenes/builders/RaceScreen.h"

#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/AxisTouchButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBacking.h"
#include "engine/ui/UiFactory.h"
#include "race/GameController1.h"
#include "engine/ui/UiNavigation.h"
#include "race/GameEnd.h"
#include "race/HideUnderPanels.h"
#include "race/RacePauseKeys.h"
#include "race/RaceCountdown.h"
#include "race/UnlockCompleteItem.h"
#include "race/WorldRank.h"
#include "scenes/builders/ControlsHelpPanel.h"
#include "scenes/builders/MenuWidgets.h"
#include "records/RaceHud.h"
#include "records/RideRecords.h"
#include "records/RunViewer.h"
#include "scenes/art/TouchControlArt.h"
#include "scenes/builders/ProgressPopups.h"
#include "services/Adscaller.h"

using namespace engine;

namespace scenes {
namespace {

GameObject* uiObject(const char* name, GameObject* parent) {
    GameObject* o = GameObject::create(name, parent ? parent->transform() : nullptr);
    o->addComponent<RectTransform>();
    return o;
}

Text* addText(GameObject* o, const std::string& content, int size, Color color) {
    auto* t = o->addComponent<Text>();
    t->text = content;
    t->fontSize = size;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Text* label(GameObject* parent, const char* name, const std::string& content, int size, Vector2 at,
            Vector2 box = {800, 80}, Color color = Color::white()) {
    GameObject* o = uiObject(name, parent);
    auto* rt = o->getComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = box;
    return addText(o, content, size, color);
}

// A round control in a screen corner that holds a virtual axis while pressed.
void control(GameObject* parent, const char* name, Vector2 anchor, Vector2 offset, const char* axis, float value,
             const char* caption) {
    GameObject* o = uiObject(name, parent);
    auto* rt = o->getComponent<RectTransform>();
    rt->anchorAt(anchor);
    rt->anchoredPosition = offset;
    rt->sizeDelta = {170, 170};
    auto* img = o->addComponent<Image>();
    img->sprite = touchControlFace();
    auto* button = o->addComponent<AxisTouchButton>();
    button->axis = axis;
    button->value = value;
    // The face as drawn, tinted warm while held, by a finger, a key or the pad.
    button->normalColor = Color::white();
    button->litColor = Color{1, 0.8f, 0.3f, 1};
    button->highlight = img;
    img->color = button->normalColor;
    GameObject* text = uiObject("label", o);
    text->getComponent<RectTransform>()->stretch();
    addText(text, caption, 40, Color::white());
}

// A panel: a dimmed screen with a box in the middle, or (without dimming) a box alone at
// `offset` from the screen centre. Returns the panel; its box is child 0.
GameObject* panel(GameObject* canvas, const char* name, const char* title, Color tint, bool dim = true,
                  Vector2 size = {900, 520}, Vector2 offset = {0, 0}, int titleSize = 72) {
    GameObject* p = uiObject(name, canvas);
    p->getComponent<RectTransform>()->stretch();
    if (dim) p->addComponent<Image>()->color = Color{0, 0, 0, 0.55f};
    GameObject* box = uiObject("box", p);
    auto* rt = box->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = offset;
    box->addComponent<Image>()->color = tint;
    label(box, "title", title, titleSize, {0, size.y / 2 - 70}, {size.x - 40, 110});
    p->setActive(false);
    return p;
}

GameObject* boxOf(GameObject* p) { return p->transform()->getChild(0)->gameObject(); }

records::RaceHud& hudOf(GameController1& c) {
    auto* hud = c.gameObject()->getComponent<records::RaceHud>();
    return hud ? *hud : *c.gameObject()->addComponent<records::RaceHud>();
}

const Color kCaption{1, 1, 1, 0.7f};

// The menu's buttons: a grey face for leaving and closing, orange for riding on.
Button* button(GameObject* parent, const char* name, const char* caption, Vector2 at, std::function<void()> onClick,
               Vector2 size = {240, 90}, Color face = menuui::kNeutral) {
    return menuui::button(parent, name, caption, at, size, face, std::move(onClick), 36);
}
const Color kGoOn = menuui::kPrimary;

const Color kRed = Color::fromHex(0x8a1c1c), kBlue = Color::fromHex(0x1c4f8a), kGreen = Color::fromHex(0x1c6a3a),
            kPurple = Color::fromHex(0x3a2a6a);

// The on-screen controls in the bottom corners.
void buildControls(GameController1& c, GameObject* canvas) {
    GameObject* buttons = uiObject("mobile buttons", canvas);
    buttons->getComponent<RectTransform>()->stretch();
    control(buttons, "brake", {0, 0}, {130, 130}, "Vertical", -1, "BRAKE");
    control(buttons, "throttle", {1, 0}, {-130, 130}, "Vertical", 1, "GAS");
    control(buttons, "left", {0, 0}, {330, 130}, "Horizontal", -1, "<");
    control(buttons, "right", {1, 0}, {-330, 130}, "Horizontal", 1, ">");
    c.controlPanel = buttons;
}

// The top bar (level number, pause and restart), the ride's numbers and progress bars, the
// versus countdown and the win and crash texts.
void buildHud(GameController1& c, GameObject* canvas) {
    GameController1* race = &c;
    GameObject* hud = uiObject("hud", canvas);
    hud->getComponent<RectTransform>()->stretch();
    GameObject* top = uiObject("top bar", hud);
    auto* topRect = top->getComponent<RectTransform>();
    topRect->anchorAt({0.5f, 1});
    topRect->anchoredPosition = {0, -70};
    topRect->sizeDelta = {1800, 120};
    // The middle of the top edge is the banner's (a 320 x 50 point banner: 960 x 150 layout units
    // on a 16:9 screen, less on wider ones): the bar keeps to its sides.
    c.levelNo = label(top, "level no", "Level No: 1", 40, {-700, 0}, {360, 60});
    button(top, "pause", "II", {820, 0}, [race] { race->PauseButton(); }, {110, 90});
    c.replay = button(top, "replay", "RESTART", {620, 0}, [race] { race->Replay(); }, {220, 90});
    c.replay->gameObject()->setActive(false);

    // The ride's numbers under the banner and the bar's buttons: the time ridden, the speed and
    // the best time to beat, and beside them the progress bars (the player's above the opponent's).
    GameObject* numbers = uiObject("ride numbers", hud);
    auto* numbersRect = numbers->getComponent<RectTransform>();
    numbersRect->anchorAt({0.5f, 1});
    numbersRect->anchoredPosition = {0, -180};
    numbersRect->sizeDelta = {1800, 60};
    hudOf(c).time = label(numbers, "ride time", "TIME 0.00 s", 36, {-690, 0}, {380, 60});
    hudOf(c).speed = label(numbers, "ride speed", "0 KM/H", 36, {-380, 0}, {240, 60});
    hudOf(c).best = label(numbers, "best time", "BEST --", 36, {-110, 0}, {320, 60}, Color::fromHex(0xffe14a));
    c.progress = createSlider(numbers, "progress", {470, 16}, {700, 26}, false);
    c.aiProgress = createSlider(numbers, "opponent progress", {470, -16}, {700, 26}, false);
    if (auto* fill = c.aiProgress->transform()->find("Fill Area/Fill"))
        if (auto* img = fill->gameObject()->getComponent<Image>()) img->color = Color::fromHex(0xd8503a);
    c.aiProgress->gameObject()->setActive(false);

    // The start of a versus race: 3, 2, 1, GO! in the middle of the screen, hidden until it runs.
    GameObject* count = uiObject("start countdown", canvas);
    // Its middle 355 below the top: its plate clears the numbers' row and the bars.
    count->getComponent<RectTransform>()->stretch(300, 610, 300, 240);
    auto* countdown = c.gameObject()->addComponent<RaceCountdown>();
    countdown->display = addText(count, "", 190, Color::fromHex(0xffe14a));
    count->setActive(false);
    c.startCountdown = countdown;

    GameObject* win = uiObject("win text", canvas);
    win->getComponent<RectTransform>()->stretch(100, 200, 100, 200);
    c.wintxt = addText(win, "", 64, Color::fromHex(0xffe14a));
    GameObject* crashed = uiObject("crash text", canvas);
    crashed->getComponent<RectTransform>()->stretch(100, 300, 100, 300);
    c.crashtxt = addText(crashed, "", 56, Color::white());

    // Each text over the scene gets a dark plate fitted to it: white on snow would not read.
    for (Text* over : {c.levelNo.get(), hudOf(c).time.get(), hudOf(c).speed.get(), hudOf(c).best.get(),
                       countdown->display.get(), c.wintxt.get(), c.crashtxt.get()})
        addTextBacking(over);
}

// The versus results: "YOU LOSE" and "YOU WIN" with both riders' names; the win shows the prize.
void buildVersusResults(GameController1& c, GameObject* canvas) {
    GameController1* race = &c;
    c.youLose = panel(canvas, "you lose", "YOU LOSE", kRed);
    c.youWin = panel(canvas, "you win", "YOU WIN", kGreen);
    for (GameObject* result : {c.youLose.get(), c.youWin.get()}) {
        GameObject* box = boxOf(result);
        auto* names = result->addComponent<GameEnd>();
        names->winner = label(box, "winner", "", 40, {0, 60}, {800, 60});
        names->loser = label(box, "loser", "", 34, {0, 10}, {800, 60}, Color{1, 1, 1, 0.7f});
        button(box, "home", "HOME", {-280, -180}, [race] { race->HomeButton(); });
        button(box, "rematch", "REMATCH", {0, -180}, [race] { race->Rematch(); }, {240, 90}, kGoOn);
        button(box, "next", "NEXT", {280, -180}, [race] { race->NextButton(); }, {240, 90}, kGoOn);
    }
    label(boxOf(c.youWin.get()), "prize caption", "PRIZE", 30, {0, -40}, {600, 44}, kCaption);
    c.multiplayerReward = label(boxOf(c.youWin.get()), "prize", "0", 56, {0, -95}, {800, 70}, Color::fromHex(0xffe14a));
}

// After a crash: continue from the checkpoint, or the level failed; after the finish: the reward.
void buildRideEndPanels(GameController1& c, GameObject* canvas) {
    GameController1* race = &c;
    c.resetPanel = panel(canvas, "reset panel", "CONTINUE FROM CHECKPOINT?", kBlue, true, {900, 520}, {0, 0}, 54);
    hudOf(c).resetCause = label(boxOf(c.resetPanel.get()), "crash cause", "", 40, {0, 20}, {840, 60});
    button(boxOf(c.resetPanel.get()), "yes", "YES (VIDEO)", {-180, -150}, [race] { race->YesReset(); }, {300, 90}, kGoOn);
    button(boxOf(c.resetPanel.get()), "no", "NO", {180, -150}, [race] { race->NoReset(); }, {300, 90});

    c.levelFail = panel(canvas, "level failed", "LEVEL FAILED", kRed);
    hudOf(c).crashCause = label(boxOf(c.levelFail.get()), "crash cause", "", 44, {0, 40}, {840, 70});
    button(boxOf(c.levelFail.get()), "home", "HOME", {-180, -150}, [race] { race->HomeButton(); });
    button(boxOf(c.levelFail.get()), "replay", "RETRY", {180, -150}, [race] { race->Replay(); }, {240, 90}, kGoOn);

    // The finish: time, flips and cash with their labels, the medal and the time to the next one.
    c.levelComplete = panel(canvas, "level complete", "LEVEL COMPLETE", kGreen, true, {1040, 640});
    GameObject* box = boxOf(c.levelComplete.get());
    records::RaceHud& hud = hudOf(c);
    const Color gold = Color::fromHex(0xffe14a);
    label(box, "time caption", "TIME", 30, {-320, 170}, {300, 44}, kCaption);
    label(box, "flips caption", "FLIPS", 30, {0, 170}, {300, 44}, kCaption);
    label(box, "reward caption", "CASH", 30, {320, 170}, {300, 44}, kCaption);
    hud.finishTime = label(box, "finish time", "", 56, {-320, 120}, {320, 70});
    hud.finishFlips = label(box, "finish flips", "", 56, {0, 120}, {300, 70});
    c.levelReward = label(box, "reward", "0", 56, {320, 120}, {320, 70}, gold);
    hud.finishMedal = label(box, "medal", "", 48, {0, 45}, {900, 64}, gold);
    hud.finishNextMedal = label(box, "next medal", "", 32, {0, -5}, {960, 44});
    hud.finishBest = label(box, "best", "", 32, {0, -50}, {960, 44}, kCaption);
    button(box, "free cash", "+100 (VIDEO)", {0, -125}, [race] { race->OnFreeCash(); }, {320, 70});
    button(box, "home", "HOME", {-375, -225}, [race] { race->HomeButton(); }, {230, 90});
    button(box, "replay", "REPLAY", {-125, -225}, [race] { race->Replay(); }, {230, 90});
    hud.watchBest = button(box, "watch", "WATCH", {125, -225}, [] {
        const records::RideRecords* kept = records::RideRecords::instance.get();
        if (kept && records::RunViewer::watchBest(kept->level)) SceneManager::loadScene("Gameplay");
    }, {230, 90});
    c.nextButton = button(box, "next", "NEXT", {375, -225}, [race] { race->NextButton(); }, {230, 90}, kGoOn);
}

// The pause panel with its sound and music switches; a rectangle banner shows while it is open,
// in the bottom-left corner (300 x 250 phone points: 900 x 750 layout units on a 16:9 screen,
// up to 60 short of the middle), so the box keeps to the right of the screen, clear of it.
void buildPausePanel(GameController1& c, GameObject* canvas) {
    GameController1* race = &c;
    c.pauseScreen = panel(canvas, "pause", "PAUSED", kBlue);
    GameObject* box = boxOf(c.pauseScreen.get());
    auto* boxRect = box->getComponent<RectTransform>();
    boxRect->anchorAt({1, 0.5f});
    boxRect->anchoredPosition = {-60, 0};
    button(box, "resume", "RESUME", {-180, -150}, [race] { race->ResumeButton(); }, {240, 90}, kGoOn);
    button(box, "home", "HOME", {180, -150}, [race] { race->HomeButton(); });
    c.onButton = button(box, "sound on", "SOUND: ON", {-180, 0}, [race] { race->SoundOff(); }, {300, 90})->gameObject();
    c.offButton = button(box, "sound off", "SOUND: OFF", {-180, 0}, [race] { race->SoundOn(); }, {300, 90})->gameObject();
    c.offButton->setActive(false);
    c.musicOn = button(box, "music on", "MUSIC: ON", {180, 0}, [race] { race->MusicOff(); }, {300, 90})->gameObject();
    c.musicOff = button(box, "music off", "MUSIC: OFF", {180, 0}, [race] { race->MusicOn(); }, {300, 90})->gameObject();
    c.musicOff->setActive(false);
    c.pauseScreen->addComponent<Adscaller>()->type = Adscaller::Type::RectBanner;
    // The keys and a pad move between its buttons (Esc and P resume, race/RacePauseKeys).
    c.pauseScreen->addComponent<UiNavigationArea>();
}

// The reward panels (rank-up, item unlock), the cash pop-ups, the in-app offer and loading.
void buildRewardAndOfferPanels(GameController1& c, GameObject* canvas) {
    GameController1* race = &c;
    c.worldRank = buildWorldRankPanel(canvas, {[race] { race->CloseRankScreen(); }, [race] { race->OnDoubleReward(); }})
                      ->gameObject();
    c.unlockPopup = buildUnlockPopup(canvas, {[race] { race->CloseUnlockPopup(); }})->gameObject();

    c.noCash = panel(canvas, "no cash", "NOT ENOUGH CASH", kRed);
    button(boxOf(c.noCash.get()), "close", "CLOSE", {0, -150}, [race] { race->CloseNoCash(); });

    c.DoubleRewardPopUp = panel(canvas, "reward pop-up", "", kBlue, true, {800, 420});
    GameObject* box = boxOf(c.DoubleRewardPopUp.get());
    c.Title = box->transform()->find("title")->gameObject()->getComponent<Text>();
    c.Title->text = "REWARD";
    c.Message = label(box, "message", "Cash added.", 36, {0, 0}, {700, 120});
    button(box, "close", "OK", {0, -140}, [race] { race->CloseNoCash(); });

    // The offer shows with the end panels, above their dimming, below their boxes (the tallest,
    // the rank-up and item panels, reach 60 above the bottom edge's 480): the top of the screen
    // is the top banner's.
    c.inappPop = panel(canvas, "in-app offer", "GET ALL BIKES", kPurple, false, {960, 130}, {0, -445}, 44);
    button(boxOf(c.inappPop.get()), "unlock", "UNLOCK", {355, 0}, [race] { race->UnlockAllGame(); }, {200, 80}, kGoOn);
    button(boxOf(c.inappPop.get()), "close", "X", {-430, 0}, [race] { race->CloseInappPopup(); }, {70, 70});

    c.loading = panel(canvas, "loading", "LOADING...", Color{0, 0, 0, 0.9f});
}

}  // namespace

void buildWatchBar(GameController1& c, records::RunViewer& viewer) {
    GameObject* canvas = c.canvas.get();
    if (!canvas) return;
    GameObject* bar = uiObject("watch bar", canvas);
    auto* rt = bar->getComponent<RectTransform>();
    rt->anchorAt({0.5f, 0});
    rt->anchoredPosition = {0, 150};
    rt->sizeDelta = {1640, 250};
    bar->addComponent<Image>()->color = Color{0, 0, 0, 0.55f};
    viewer.title = label(bar, "watch title", "", 36, {-260, 85}, {1080, 50});
    viewer.speedShown = label(bar, "watch speed", "1x", 40, {640, 85}, {300, 50}, Color::fromHex(0xffe14a));
    viewer.note = label(bar, "watch note", "", 28, {0, 35}, {1560, 44}, Color::fromHex(0xffb0a0));
    records::RunViewer* v = &viewer;
    struct Choice {
        const char* name;
        const char* caption;
        std::function<void()> click;
    } choices[] = {
        {"watch pause", "PAUSE", [v] { v->Pause(); }},
        {"watch play", "PLAY", [v] { v->Play(); }},
        {"watch quarter", "0.25x", [v] { v->Speed(0.25f); }},
        {"watch half", "0.5x", [v] { v->Speed(0.5f); }},
        {"watch full", "1x", [v] { v->Speed(1); }},
        {"watch restart", "RESTART", [v] { v->Restart(); }},
        {"watch exit", "EXIT", [v] { v->Exit(); }},
    };
    float x = -690;
    for (const Choice& ch : choices) {
        button(bar, ch.name, ch.caption, {x, -55}, ch.click, {210, 90});
        x += 230;
    }
}

void buildRaceScreen(GameController1& c) {
    GameObject* canvas = uiObject("Race Canvas", nullptr);
    canvas->addComponent<Canvas>();
    c.canvas = canvas;
    buildControls(c, canvas);
    buildHud(c, canvas);
    GameObject* help = buildControlsHelp(canvas);  // under every panel
    buildVersusResults(c, canvas);
    buildRideEndPanels(c, canvas);
    buildPausePanel(c, canvas);
    buildRewardAndOfferPanels(c, canvas);
    c.gameObject()->addComponent<RacePauseKeys>()->race = &c;
    // The crash and win lines and the controls note go out of sight under any panel.
    for (GameObject* covered : {c.crashtxt ? c.crashtxt->gameObject() : nullptr, c.wintxt ? c.wintxt->gameObject() : nullptr, help}) {
        auto* cover = canvas->addComponent<HideUnderPanels>();
        cover->target = covered;
        for (const Ref<GameObject>* p : {&c.levelFail, &c.levelComplete, &c.resetPanel, &c.youWin, &c.youLose,
                                         &c.pauseScreen, &c.worldRank, &c.unlockPopup, &c.noCash,
                                         &c.DoubleRewardPopUp, &c.loading})
            cover->panels.push_back(*p);
    }
}

}  // namespace scenes
