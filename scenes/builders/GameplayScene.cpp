#include "scenes/builders/GameplayScene.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "menu/SoundController.h"
#include "menu/Verses.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "profile/VersusTiers.h"
#include "garage/BikeUI.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "records/GhostRider.h"
#include "records/RideRecorder.h"
#include "records/RideRecords.h"
#include "records/RunViewer.h"
#include "ride/CameraFollow2D.h"
#include "ride/Checkpoint.h"
#include "ride/SmoothFollow.h"
#include "scenes/art/SynthClips.h"
#include "scenes/art/Visuals.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/GarageBikes.h"
#include "scenes/builders/OpponentBike.h"
#include "scenes/builders/RaceScreen.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/GarageCatalogue.h"
#include "scenes/readers/LevelSummary.h"
#include "scenes/readers/ProgressAssets.h"
#include "services/AdsManager.h"
#include "services/AdsManagerObject.h"

using namespace engine;

namespace scenes {
namespace {

constexpr Color kSnowFog{0.87f, 0.90f, 0.94f, 1};
// The chase camera's height above the bike in a versus race (other races: buildCameraRig's).
constexpr float kVersusCameraHeight = 3.4f;

AudioSource* sound(GameObject* owner, const char* name, std::shared_ptr<AudioClip> clip) {
    GameObject* o = GameObject::create(name, owner->transform());
    auto* s = o->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    return s;
}

void buildCameraRig() {
    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->setFieldOfView(50);
    auto* chase = cameraObject->addComponent<SmoothFollow>();
    chase->distance = 9;
    chase->height = 1.6f;
    cameraObject->addComponent<CameraFollow2D>();  // follows only when the bike is set up flat
    cameraObject->addComponent<AudioListener>();
    cameraObject->transform()->setPosition({0, 2.5f, -9});

    GameObject* sun = GameObject::create("Sun");
    sun->transform()->setRotation(Quaternion::euler(50, 35, 0));
    sun->addComponent<Light>()->setIntensity(1.05f);

    for (const char* name : {"backflip particle", "frontflip particle"}) {
        GameObject* burst = GameObject::create(name);
        auto* ps = burst->addComponent<ParticleSystem>();
        configureFlipBurst(*ps, name[0] == 'b' ? Color::fromHex(0xffd23a) : Color::fromHex(0x4ad0ff));
    }
}

// A level of the game's content: a bad file is logged and its slot stays empty, so one
// broken level does not stop the others from being played.
GameObject* contentLevel(const std::string& name, LevelInfo* info) {
    try {
        GameObject* level = buildLevel(name, info);
        level->setActive(false);
        return level;
    } catch (const std::exception& e) {  // AssetError, or anything else a hostile file provokes
        Debug::logError(std::string("level not loaded: ") + e.what());
        return nullptr;
    }
}

// The rider's limbs never collide with each other; their joints hold them together. As the
// bike sets them when it starts: its parts ignore each other and the rider, also in the
// physics steps of the frame it is placed in.
void ignoreRideLayers() {
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    Physics::ignoreLayerCollision(ragdoll, ragdoll, true);
    const int motorcycle = Layers::nameToLayer("Motorcycle");
    Physics::ignoreLayerCollision(motorcycle, ragdoll, true);
    Physics::ignoreLayerCollision(motorcycle, motorcycle, true);
}

// The versus tiers: the menu's, or (a race started from the command line) the shipped table.
void keepVersusTiers() {
    if (!VersusTiers::known()) VersusTiers::keep(loadVersusSetup().tiers);
}

// The race controller with the bike state (the bike templates), the race screen and the race's
// sounds.
GameController1* buildRaceController(const GameplayOptions& options, Checkpoint*& bikes) {
    GameObject* raceObject = GameObject::create("GameController");
    auto* race = raceObject->addComponent<GameController1>();
    // The bike state of the scene: one template per store bike, indexed by the selected bike
    // number, or the bike named in the options in every slot.
    bikes = raceObject->addComponent<Checkpoint>();
    const GarageCatalogue& store = garageCatalogue();
    if (options.bike.empty()) {
        bikes->motorcycleTemplate = garageBikeTemplates(store);
    } else {
        bikes->motorcycleTemplate.assign(std::max<std::size_t>(1, store.bikes.size()),
                                         bikeTemplate(options.bike, {}, options.bikeParts));
    }
    buildRaceScreen(*race);
    race->checkpointSound = sound(raceObject, "checkpoint sound", SynthClips::checkpointChime());
    race->crowd = sound(raceObject, "crowd", SynthClips::crowdCheer());
    race->gameWin = sound(raceObject, "win sound", SynthClips::winSting());
    race->gameLose = sound(raceObject, "lose sound", SynthClips::loseSting());
    race->snowFog = kSnowFog;
    race->camera = GameObject::find("Main Camera")->getComponent<Camera>();
    // The music plays on from the menu; the pause screen's music switch turns its source off.
    if (SoundController::live) race->sound = SoundController::live->gameObject();
    return race;
}

std::vector<Ref<GameObject>>& levelArray(GameController1& race, int stage) {
    std::vector<Ref<GameObject>>* arrays[] = {&race.desertLevels, &race.snowLevels, &race.shipLevels,
                                              &race.multiplayerLevel};
    return *arrays[stage];
}

// A test track alone, in the array of its environment, played through the test switch.
void addTestTrack(const std::string& levelName, GameController1& race, GameplayObjects& out) {
    out.level = buildLevel(levelName, &out.info);
    out.level->setActive(false);
    levelArray(race, static_cast<int>(out.info.environment)).push_back(out.level);
    race.Test = true;
    race.currentMode = static_cast<GameController1::mode>(static_cast<int>(out.info.environment));
    race.testLevel = 1;
    race.levelno = 0;
    race.currentLevelobj = out.level;
}

// One content level, inactive. The chosen one must build (its error reaches the caller);
// any other that fails is logged and leaves its slot empty.
GameObject* contentLevelSlot(const std::string& name, bool chosen, LevelInfo& info, GameplayObjects& out) {
    GameObject* level = chosen ? buildLevel(name, &info) : contentLevel(name, &info);
    if (level) level->setActive(false);
    if (chosen) {
        out.level = level;
        out.info = info;
    }
    return level;
}

// Every level of desert/, snow/ and ship/, numbered from 1 until the first missing file.
void addEnvironmentLevels(const LevelName& chosen, int chosenStage, GameController1& race, GameplayObjects& out) {
    for (int stage = 0; stage < 3; ++stage) {
        for (int n = 1;; ++n) {
            const std::string name = std::string(kEnvironmentFolders[stage]) + "/" + std::to_string(n);
            if (!levelExists(name)) break;
            LevelInfo info;
            const bool isChosen = stage == chosenStage && n == chosen.number;
            levelArray(race, stage).push_back(contentLevelSlot(name, isChosen, info, out));
        }
    }
}

// The versus slots: a level and the opponent's start for each, empty where no file is.
void addVersusLevels(const LevelName& chosen, int chosenStage, GameController1& race, GameplayObjects& out) {
    for (int n = 1; n <= kVersusSlots; ++n) {
        const std::string name = std::string(kVersusFolder) + "/" + std::to_string(n);
        LevelInfo info;
        const bool isChosen = chosenStage == 3 && n == chosen.number;
        // A chosen level exists: the scene checked before building any.
        GameObject* level = levelExists(name) ? contentLevelSlot(name, isChosen, info, out) : nullptr;
        race.multiplayerLevel.push_back(level);
        race.aiBikepos.push_back(info.opponentStart ? info.opponentStart->transform() : nullptr);
    }
}

// A level of the game named on the command line goes through the test switch.
void pinChosenLevel(const LevelName& chosen, int chosenStage, GameController1& race, const GameplayObjects& out) {
    race.Test = true;
    race.currentMode = static_cast<GameController1::mode>(chosenStage);
    race.testLevel = chosen.number;
    race.levelno = chosen.number - 1;
    race.currentLevelobj = out.level;
    Prefs::setInt(ProfileKeys::Stage, chosenStage);
}

// The opponent's bike, inactive until the race starts: the bike of the tier (the one that
// draws a level named here; for a practice track no tier draws, the profile's tier), whatever
// the player rides. The chase camera rides higher.
void addVersusOpponent(const LevelName& chosen, int chosenStage, GameController1& race) {
    int tier = chosenStage == 3 ? GameController1::versusTierOf(chosen.number - 1) : -1;
    if (tier < 0) tier = Profile::Multiplayer();
    if (const VersusTier* t = VersusTiers::at(tier)) {
        try {
            race.bikeAI = buildOpponentBike(t->opponentBike, t->opponentSpeed);
        } catch (const AssetError& e) {
            Debug::logWarning(std::string("no opponent bike: ") + e.what());
        }
    } else {
        Debug::logWarning("no opponent bike: versus tier " + std::to_string(tier) + " is not in the table");
    }
    // A race named on the command line skipped the versus screen's draw: the opponent drawn
    // last is kept, else one is drawn from the same names.
    if (chosenStage == 3 && Profile::OpponentName().empty()) Verses::drawOpponent(loadOpponentNames());
    // Higher, the chase camera shows the opponent's lane above the player's.
    if (auto* chase = GameObject::find("Main Camera")->getComponent<SmoothFollow>()) chase->height = kVersusCameraHeight;
}

// The level the race plays, when it keeps records: an environment level named here, or the one
// the profile chose. Versus races and test tracks keep none.
std::string recordedLevel(const GameplayOptions& options, int chosenStage) {
    if (!options.level.empty()) return chosenStage >= 0 && chosenStage < 3 ? options.level : "";
    return chosenLevelName();
}

// The bike the race builds, as a replay names it: the file named here, or the store's selected
// bike with its fitted parts.
std::optional<records::RideBike> rideBike(const GameplayOptions& options) {
    if (!options.bike.empty()) return records::RideBike{options.bike, options.bikeParts};
    const GarageCatalogue& store = garageCatalogue();
    const int selected = BikeUI::selectedBike;
    if (selected < 0 || selected >= static_cast<int>(store.bikes.size())) return std::nullopt;
    return records::RideBike{store.bikes[static_cast<std::size_t>(selected)].bike, fittedPhysics(store, selected)};
}

// What the ride leaves behind (the recording, the records, the ghost), or, watching a saved run,
// the run fed to the bike with the watch bar; a watched finish pays nothing.
void addRideRecords(GameController1& race, const GameplayOptions& options, int chosenStage,
                    std::optional<records::Replay> watched) {
    GameObject* raceObject = race.gameObject();
    raceObject->addComponent<records::RideRecorder>();
    auto* kept = raceObject->addComponent<records::RideRecords>();
    kept->level = recordedLevel(options, chosenStage);
    if (!kept->level.empty()) {
        const LevelName name = parseLevelName(kept->level);
        kept->stage = stageOfFolder(name.folder);
        kept->levelIndex = name.number - 1;
        kept->medals = readLevelSummary(kept->level).medals;
    }
    kept->bike = rideBike(options);
    if (watched) {
        kept->counts = false;
        for (GameObject* o : GameObject::allLoaded(true))
            if (auto* line = o->getComponent<LevelComplete>()) line->paysOut = false;
        auto* viewer = raceObject->addComponent<records::RunViewer>();
        viewer->run = std::move(*watched);
        buildWatchBar(race, *viewer);
        return;
    }
    raceObject->addComponent<records::GhostRider>()->level = kept->level;
}

}  // namespace

LevelName parseLevelName(const std::string& name) {
    const auto slash = name.find('/');
    if (slash == std::string::npos) return {name, 0};
    LevelName out{name.substr(0, slash), 0};
    const std::string digits = name.substr(slash + 1);
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return out;
    out.number = std::stoi(digits);
    return out;
}

constexpr engine::Vector3 kStandardGravity{0, -9.81f, 0};

int stageOfFolder(const std::string& folder) {
    for (int i = 0; i < 3; ++i)
        if (folder == kEnvironmentFolders[i]) return i;
    return folder == kVersusFolder ? 3 : -1;
}

GameplayObjects buildGameplayScene(const GameplayOptions& raceOptions) {
    // A saved run to watch rides its own level and bike.
    std::optional<records::Replay> watched = std::move(records::RunViewer::pending);
    records::RunViewer::pending.reset();
    GameplayOptions options = raceOptions;
    if (watched) {
        // The file's parts may make no bike.
        if (const std::string problem = bikeProblem(watched->bike, watched->parts); problem.empty()) {
            options.level = watched->level;
            options.bike = watched->bike;
            options.bikeParts = watched->parts;
        } else {
            Debug::logWarning("the run cannot be watched: " + problem);
            watched.reset();
        }
    }
    GameplayObjects out;
    // Speed and control zones change gravity for the rest of a ride; every ride (a restart too)
    // starts at the standard gravity, so a level rides the same whatever was played before.
    Physics::setGravity(kStandardGravity);
    ignoreRideLayers();
    createAdsManagerObject();  // a copy made by a restart removes itself
    keepVersusTiers();
    buildCameraRig();

    Checkpoint* bikes = nullptr;
    GameController1& race = *buildRaceController(options, bikes);
    out.controller = &race;

    const LevelName chosen = parseLevelName(options.level);
    const int chosenStage = chosen.number > 0 ? stageOfFolder(chosen.folder) : -1;
    if (!options.level.empty() && chosenStage < 0) {
        addTestTrack(options.level, race, out);
    } else {
        if (chosenStage >= 0 && !levelExists(options.level))
            throw AssetError("level " + options.level + " does not exist (" + assetsDir() + "/levels/" + options.level +
                             ".json)");
        addEnvironmentLevels(chosen, chosenStage, race, out);
        addVersusLevels(chosen, chosenStage, race, out);
        if (chosenStage >= 0) pinChosenLevel(chosen, chosenStage, race, out);
    }

    // Every checkpoint volume knows the bike templates, as the scene's own bike state does.
    for (GameObject* o : GameObject::allLoaded(true))
        if (auto* cp = o->getComponent<Checkpoint>(); cp && cp != bikes) cp->motorcycleTemplate = bikes->motorcycleTemplate;

    // Other races go without an opponent.
    if (chosenStage == 3 || (options.level.empty() && Prefs::getInt(ProfileKeys::Stage) == 3))
        addVersusOpponent(chosen, chosenStage, race);
    addRideRecords(race, options, chosenStage, std::move(watched));
    return out;
}

}  // namespace scenes
