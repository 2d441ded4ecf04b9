/*
 * Builds the contents of three menu screens and connects their buttons to the menu. The content
 * builders know nothing of the menu: they create widgets under the given screen, store the
 * changing ones in a Multiplayer, Verses or PlayerStats component, and return it. The screen
 * functions at the end call them and add a back button that goes through the menu controller. The
 * tier and match screens each load the versus setup, and they meet again through
 * Multiplayer::instance, which the match screen's back button uses.
 */
#include "scenes/builders/ProgressScreens.h"

#include <string>

#include "engine/core/Template.h"
#include "menu/MainmenuController.h"
#include "menu/Multiplayer.h"
#include "menu/PlayerStats.h"
#include "menu/Verses.h"
#include "race/GameController1.h"
#include "scenes/art/ProgressIcons.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/builders/MenuWidgets.h"
#include "scenes/builders/ProgressWidgets.h"
#include "scenes/readers/ProgressAssets.h"

using namespace engine;
namespace ui = scenes::progressui;

namespace scenes {
namespace {

constexpr float kCardWidth = 380;
constexpr Color kTrack{0.08f, 0.09f, 0.14f, 1};  // the empty part of bars and rings
constexpr float kCardGap = 40;

// Cards in a row, centred on the screen.
float cardX(std::size_t index, std::size_t count) {
    // The span is the cards plus the gaps between them, and x is a card's centre. Three cards span
    // 3 * 380 + 2 * 40 = 1220, so their centres are -420, 0 and 420. The count must be at least 1
    // because count - 1 is unsigned; the calling loop does not run for an empty table.
    const float span = count * kCardWidth + (count - 1) * kCardGap;
    return -span / 2 + kCardWidth / 2 + index * (kCardWidth + kCardGap);
}

// Whether a versus level file lies in the tier's draw range.
bool tierHasTrack(std::int32_t tier) {
    const GameController1::DrawRange range = GameController1::versusDrawRange(tier);
    // The range includes low and excludes high, while level files are numbered from 1: a range of
    // 0 to 3 looks for files 1, 2 and 3. One existing file is enough. A negative low ends the loop
    // at once, so that tier counts as having no track.
    for (int index = range.low; index >= 0 && index < range.high; ++index)
        if (levelExists(std::string(kVersusFolder) + "/" + std::to_string(index + 1))) return true;
    return false;
}

}  // namespace

Multiplayer* buildVersusTiers(UiParent screen) {
    // The components start (Awake, OnEnable) once their widgets are all in place.
    LifecycleBatch batch;
    RectTransform* root = createUiObject(screen, "multiplayer");
    root->stretch();
    // The fee table sits on an object of its own that is active from the start, so the class-wide
    // slot is filled when the menu is built, whichever screen is showing.
    auto* multiplayer = GameObject::create("Versus Tiers")->addComponent<Multiplayer>();
    const VersusSetup setup = loadVersusSetup();
    multiplayer->mData = setup.tiers;
    // The flag is written to mData, not to setup, so the cards below must read their tiers from
    // mData.
    for (std::size_t i = 0; i < multiplayer->mData.size(); ++i)
        multiplayer->mData[i].hasTrack = tierHasTrack(static_cast<std::int32_t>(i));

    ui::label(root, "heading", "PICK YOUR STAKE", 64, {0, 330}, {1400, 100}, ui::kGold);
    const std::size_t count = setup.tiers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& tier = multiplayer->mData[i];
        const std::string n = std::to_string(i + 1);
        Image* card = createImage(root, "tier " + n, {cardX(i, count), -20}, {kCardWidth, 520}, ui::kCard);
        card->raycastTarget = false;
        ui::label(card, "name", tier.name, 54, {0, 190}, {360, 80});
        ui::label(card, "fee caption", "ENTRY FEE", 30, {0, 100}, {360, 50}, ui::kPale);
        ui::label(card, "fee", std::to_string(tier.fee), 56, {0, 45}, {360, 70}, ui::kGold);
        ui::label(card, "prize caption", "WINNER GETS", 30, {0, -40}, {360, 50}, ui::kPale);
        // Twice the entry fee, so a fee of 500 shows a prize of 1000. This is only the text on the
        // card.
        ui::label(card, "prize", std::to_string(2 * tier.fee), 56, {0, -95}, {360, 70}, ui::kGold);
        // Object names count from 1 but the handler takes the table index: "VersusTier1" calls
        // OnMultiPlayerClick(0). The index is captured by value because the loop is long over when
        // the button is pressed.
        const auto index = static_cast<std::int32_t>(i);
        Button* race = ui::button(card, "VersusTier" + n, tier.hasTrack ? "RACE" : "NO TRACK YET", {0, -195},
                                  {300, 96}, ui::kAction, [multiplayer, index] { multiplayer->OnMultiPlayerClick(index); });
        // The same flag picks the caption and locks the button, so a tier marked "NO TRACK YET"
        // cannot be chosen.
        race->interactable = tier.hasTrack;
    }
    return multiplayer;
}

Verses* buildVersusMatch(UiParent screen, std::function<void()> play) {
    // The components start (Awake, OnEnable) once their widgets are all in place.
    LifecycleBatch batch;
    RectTransform* root = createUiObject(screen, "verses");
    root->stretch();
    auto* verses = root->gameObject()->addComponent<Verses>();
    const VersusSetup setup = loadVersusSetup();
    verses->names = loadOpponentNames();
    // Verses gets the star colour as well as the opponent's star image below, which starts grey,
    // so it has what it needs to recolour that star.
    verses->starColor = setup.starColor;
    verses->mtimer = setup.countdownFrom;

    Image* you = createImage(root, "player card", {-560, 60}, {520, 420}, ui::kCard);
    you->raycastTarget = false;
    ui::label(you, "caption", "YOU", 36, {0, 150}, {480, 60}, ui::kPale);
    Image* yourStar = createImage(you, "star", {0, 30}, {150, 150}, setup.starColor);
    yourStar->sprite = makeStar();
    yourStar->raycastTarget = false;
    verses->yourName = ui::label(you, "name", "", 48, {0, -110}, {480, 80});

    Image* them = createImage(root, "opponent card", {560, 60}, {520, 420}, ui::kCard);
    them->raycastTarget = false;
    ui::label(them, "caption", "OPPONENT", 36, {0, 150}, {480, 60}, ui::kPale);
    Image* star = createImage(them, "star", {0, 30}, {150, 150}, ui::kGrey);
    star->sprite = makeStar();
    star->raycastTarget = false;
    verses->dullStar = star;
    verses->oppnentName = ui::label(them, "name", "searching...", 48, {0, -110}, {480, 80});

    ui::label(root, "vs", "VS", 90, {0, 170}, {300, 120}, ui::kGold);
    verses->timer = ui::label(root, "countdown", "", 130, {0, 10}, {300, 170});
    ui::label(root, "prize caption", "PRIZE", 36, {0, -240}, {300, 50}, ui::kPale);
    verses->reward = ui::label(root, "prize", "", 60, {0, -300}, {400, 80}, ui::kGold);

    createImage(root, "waiting track", {0, -390}, {1000, 30}, kTrack)->raycastTarget = false;
    // Same rectangle as the track and created after it, so the gold covers the dark strip as it
    // fills. With a fill amount of 0 only the track is visible at first.
    Image* filler = createImage(root, "waiting bar", {0, -390}, {1000, 30}, ui::kGold);
    filler->type = ImageType::Filled;
    filler->fillMethod = FillMethod::Horizontal;
    filler->fillAmount = 0;
    filler->raycastTarget = false;
    verses->filler = filler;

    Button* go = ui::button(root, "VersusPlay", "PLAY", {720, -360}, {320, 110}, ui::kAction, std::move(play));
    // PLAY stays out of reach until it is activated; Verses holds it through playButton.
    go->gameObject()->setActive(false);
    verses->playButton = go;
    return verses;
}

PlayerStats* buildStatistics(UiParent screen) {
    // The components start (Awake, OnEnable) once their widgets are all in place.
    LifecycleBatch batch;
    RectTransform* root = createUiObject(screen, "player stats");
    root->stretch();
    auto* stats = root->gameObject()->addComponent<PlayerStats>();

    Image* card = createImage(root, "card", {0, 10}, {1500, 680}, ui::kCard);
    card->raycastTarget = false;
    ui::label(card, "caption", "RIDER", 34, {-500, 290}, {400, 50}, ui::kPale);
    stats->nameTxt = ui::label(card, "name", "", 60, {-500, 230}, {460, 80});

    // Completion: a radial picture with the percentage in its middle.
    const Sprite disc = makeDisc();
    // Three stacked discs make the ring, so their order matters: the dark track, the gold fill
    // over it, then a smaller disc in the card's colour that passes for a hole. The ring is (360 -
    // 260) / 2 = 50 units wide. If the card's colour changes, the hole's must follow.
    Image* track = createImage(card, "completion track", {-500, -40}, {360, 360}, kTrack);
    track->sprite = disc;
    track->raycastTarget = false;
    Image* done = createImage(card, "completion", {-500, -40}, {360, 360}, ui::kGold);
    done->sprite = disc;
    done->type = ImageType::Filled;
    done->fillMethod = FillMethod::Radial360;
    // The gold starts at twelve o'clock.
    done->fillOrigin = FillOrigin::Top;
    done->fillAmount = 0;
    done->raycastTarget = false;
    stats->completeImg = done;
    Image* hole = createImage(card, "completion hole", {-500, -40}, {260, 260}, ui::kCard);
    hole->sprite = disc;
    hole->raycastTarget = false;
    stats->LvlComplete = ui::label(card, "completion percent", "", 70, {-500, -40}, {260, 120});
    ui::label(card, "completion caption", "COMPLETED", 34, {-500, -270}, {400, 50}, ui::kPale);

    // Pairs a caption with the PlayerStats field that receives its value label, so another
    // statistic needs just one more entry in the table.
    struct Row {
        const char* caption;
        Ref<Text> PlayerStats::*field;
    };
    const Row rows[] = {
        {"DESERT", &PlayerStats::desert},       {"SNOW", &PlayerStats::snow},
        {"SHIP", &PlayerStats::ship},           {"LEVELS FAILED", &PlayerStats::lvlFailed},
        {"FRONT FLIPS", &PlayerStats::frontFlips}, {"BACK FLIPS", &PlayerStats::backFlips},
        {"WORLD RANK", &PlayerStats::rank},
    };
    // Rows step down by 90 from 270, so the seventh sits at -270 with its lower edge at -305,
    // inside the card's -340. An eighth would fall at -360, off the card, unless the step shrinks.
    float y = 270;
    for (const Row& row : rows) {
        ui::label(card, std::string(row.caption) + " caption", row.caption, 40, {80, y}, {520, 70}, ui::kPale,
                  TextAnchor::MiddleLeft);
        // The value label's object is named by the bare caption, such as "DESERT", and its
        // neighbour "DESERT caption", which keeps the two names distinct.
        stats->*row.field = ui::label(card, row.caption, "", 48, {560, y}, {300, 70}, ui::kGold, TextAnchor::MiddleRight);
        y -= 90;
    }
    return stats;
}

void buildPlayerStatsScreen(GameObject* screen, MainmenuController& menu) {
    // The back button keeps this pointer, so the menu must outlive the screen; the same holds for
    // the two builders below.
    MainmenuController* m = &menu;
    buildStatistics(screen);
    menuui::backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildMultiplayerScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    buildVersusTiers(screen);
    menuui::backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildVersesScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    buildVersusMatch(screen, [m] { m->MultiPlayer(); });
    // BACK before the race gives the fee back.
    menuui::backButton(screen, [m] {
        // The instance is looked up on each press, not while building, so this screen does not
        // depend on the tier screen being built first. Without an instance the button just returns
        // to the tier screen.
        if (Multiplayer::instance) Multiplayer::instance->LeaveVersus();
        else m->OpenMultiplayerScreen();
    });
}

}  // namespace scenes
