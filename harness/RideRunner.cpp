#include "harness/RideRunner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/prefs/Prefs.h"
#include "harness/BikeState.h"
#include "harness/RideRecorder.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "ride/AIController.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/MainMenuScene.h"

using namespace engine;

namespace harness {

namespace {

double rounded(float v, double scale) { return std::round(static_cast<double>(v) * scale) / scale + 0.0; }

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The profile keys the menu writes when the player picks this level; returns the level name
// the race scene is built with (empty: the profile's choice).
std::string chooseThroughProfile(const std::string& level) {
    const scenes::LevelName name = scenes::parseLevelName(level);
    const int stage = name.number > 0 ? scenes::stageOfFolder(name.folder) : -1;
    if (stage < 0) return level;
    if (stage == 3) {
        if (const int tier = GameController1::versusTierOf(name.number - 1); tier >= 0) MainmenuController::MultiplayerLvl(tier);
        return level;  // the race scene pins it; the menu's draw is random
    }
    if (!scenes::levelExists(level)) return level;  // the scene reports the missing level
    static const std::string_view kLevelKey[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
    Prefs::setInt(ProfileKeys::Stage, stage);
    Prefs::setInt(kLevelKey[stage], name.number - 1);
    return "";
}

}  // namespace

std::string RideReport::toJson() const {
    nlohmann::json j;
    j["outcome"] = outcome;
    j["seconds"] = rounded(seconds, 100);
    j["distance"] = rounded(distance, 100);
    j["frontFlips"] = frontFlips;
    j["backFlips"] = backFlips;
    if (outcome == "crashed") j["crashCause"] = crashCause;
    j["maxJointGap"] = rounded(maxJointGap, 1000);
    j["cash"] = cash;
    j["experience"] = experience;
    if (divergedAtStep >= 0) j["divergedAtStep"] = divergedAtStep;
    if (levelChanged) j["levelChanged"] = true;
    if (versus) {
        nlohmann::json o;
        o["outcome"] = opponent.outcome;
        if (opponent.outcome == "finished") o["seconds"] = rounded(opponent.seconds, 100);
        o["distance"] = rounded(opponent.distance, 100);
        j["opponent"] = o;
    }
    return j.dump();
}

RideReport runRide(const RideOptions& options) {
    Engine& engine = Engine::current();
    // A headless ride is silent; the null output still keeps clip time.
    Audio::system().open(AudioBackendKind::Null);
    // Nobody watches it either: no render lists, no UI text laid out.
    engine.subsystem<RenderSystem>().setDrawing(false);
    // A replay's steps are the engine's fixed steps.
    if (options.replay) Time::setFixedDeltaTime(options.replay->step);
    const double step = Time::fixedDeltaTime();
    const float frame = options.frameSeconds > 0 ? options.frameSeconds : static_cast<float>(step);
    RideSceneOptions scene = options.scene;
    if (options.replay) {
        scene.level = options.replay->level;
        scene.bike = options.replay->bike;
    }
    scene.level = chooseThroughProfile(scene.level);

    // The build entries outlive this call: a restart or a next level reloads with them.
    SceneManager::clearBuild();
    SceneManager::addToBuild("MainMenu", [] { scenes::buildMainMenuScene(); });
    SceneManager::addToBuild("Gameplay", [scene] { buildRideScene(scene); });
    SceneManager::loadScene("Gameplay");
    engine.tick(frame);  // builds the scene
    // The race starts (the bike is placed and set up) in a frame that takes no time, so
    // the bike is fully set up before its first physics step.
    engine.tick(0);

    GameController1* race = GameController1::instance.get();
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!race || !bike) throw std::runtime_error("the race did not start (no level or bike)");
    if (options.afterBuild) options.afterBuild();

    // The input's clock is the fixed steps from here: the first step it feeds is the ride's first.
    InputSystem& input = Input::system();
    ScriptedRideInput script(options.input);
    std::optional<ReplayInput> replay;
    if (options.replay) replay.emplace(*options.replay);
    ScriptedRideInput* scripted = options.steering ? options.steering : &script;
    InputSource* source = replay ? static_cast<InputSource*>(&*replay) : scripted;
    auto releaseInput = [&] { replay ? replay->release(input) : scripted->release(input); };
    input.addSource(source);
    if (RideRecorder* recorder = RideRecorder::instance.get()) recorder->recording.runs.clear();

    const double start = Time::fixedTime();
    auto stepsRun = [&] { return std::llround((Time::fixedTime() - start) / step); };
    auto stepsAt = [&](double fixedTime) { return std::llround((fixedTime - start) / step); };

    const Ref<Rigidbody> body = bike->body;
    const float startX = body ? body->position().x : 0;
    const int front0 = GameController1::FrontFlips();
    const int back0 = GameController1::BackFlips();
    const Ref<GameObject> aiBody = race->aiBody;
    const bool versus = race->bikeAI && race->bikeAI->activeInHierarchy();
    const float aiStartX = aiBody ? aiBody->transform()->position().x : 0;

    RideReport report;
    report.versus = versus;
    report.opponent.outcome = versus ? "riding" : "absent";
    long long endStep = replay ? options.replay->stepCount() : stepsOf(totalSeconds(options.input), step);
    long long crashStep = -1, finishStep = -1;
    const Ref<Rigidbody> wheels[] = {bike->frontWheel, bike->rearWheel};
    const Ref<Rigidbody> forks[] = {bike->frontFork, bike->rearFork};
    Vector3 restGap[2];
    for (int i = 0; i < 2; ++i)
        restGap[i] = forks[i] && wheels[i] ? forks[i]->transform()->inverseTransformPoint(wheels[i]->position()) : Vector3{};

    // One bike-state check a second, recorded with the controls and compared on playback. A frame
    // never runs past a check's step, so the check sees the state of that step at any frame rate.
    const long long checkEvery = std::max(1LL, stepsOf(1.0, step));
    std::vector<ReplayCheck> checks;
    std::size_t nextCheck = 0;
    if (options.replay && !options.replay->levelVersion.empty())
        report.levelChanged = options.replay->levelVersion != levelVersionOf(options.replay->level);

    auto finished = [] {
        return BodyTrigger::finish || (LevelComplete::instance && LevelComplete::instance->player);
    };
    while (stepsRun() < endStep) {
        // Frames of any length, cut short at the next check and at the ride's last step.
        const long long nextStop = std::min(endStep, (stepsRun() / checkEvery + 1) * checkEvery);
        const double toStop = static_cast<double>(nextStop - stepsRun()) * step - engine.clock().fixedAccumulator;
        engine.tick(static_cast<float>(std::min<double>(frame, toStop + 1e-6)));
        const long long steps = stepsRun();
        if (steps % checkEvery == 0 && (checks.empty() || checks.back().step != steps)) checks.push_back({static_cast<int>(steps), bikeStateHash()});
        if (options.replay && report.divergedAtStep < 0 && nextCheck < options.replay->checks.size() &&
            options.replay->checks[nextCheck].step == steps) {
            if (options.replay->checks[nextCheck].hash != bikeStateHash()) report.divergedAtStep = static_cast<int>(steps);
            ++nextCheck;
        }

        for (int i = 0; i < 2; ++i) {
            if (!forks[i] || !wheels[i]) continue;
            const Vector3 gap = forks[i]->transform()->inverseTransformPoint(wheels[i]->position()) - restGap[i];
            report.maxJointGap = std::max(report.maxJointGap, gap.magnitude());
        }
        for (const auto* rbRef : {&bike->body, &bike->frontWheel, &bike->rearWheel})
            if (*rbRef && !finite((*rbRef)->position())) report.sawNaN = true;
        // The opponent's stop volume takes its throttle away and sets its brake (the start's
        // countdown only holds the throttle).
        const AIController* ai = AIController::instance.get();
        if (versus && report.opponent.outcome == "riding" && ai && !ai->accelerate && ai->brake) {
            report.opponent.outcome = "finished";
            report.opponent.seconds = static_cast<float>(stepsRun() * step);
        }

        const bool ended = crashStep >= 0 || finishStep >= 0;
        if (!ended && Motorcycle_Controller::crash) {
            crashStep = stepsAt(BodyTrigger::lastEndTime);
            endStep = crashStep + stepsOf(options.afterCrashSeconds, step);
            releaseInput();
        } else if (!ended && finished()) {
            finishStep = BodyTrigger::finish ? stepsAt(BodyTrigger::lastEndTime) : stepsRun();
            endStep = finishStep + stepsOf(options.afterFinishSeconds, step);
            releaseInput();
        }
        if (report.sawNaN) break;
    }
    releaseInput();
    input.removeSource(source);
    report.simulated = static_cast<float>(stepsRun() * step);

    if (crashStep >= 0) {
        report.outcome = "crashed";
        report.seconds = static_cast<float>(crashStep * step);
        report.crashCause = BodyTrigger::lastCrashCause;
    } else {
        report.outcome = finishStep >= 0 ? "finished" : "timeout";
        report.seconds = static_cast<float>((finishStep >= 0 ? finishStep : stepsRun()) * step);
    }
    report.distance = body ? body->position().x - startX : 0;
    report.frontFlips = GameController1::FrontFlips() - front0;
    report.backFlips = GameController1::BackFlips() - back0;
    report.cash = MainmenuController::Cash();
    report.experience = GameController1::TotalXp();
    if (aiBody) report.opponent.distance = aiBody->transform()->position().x - aiStartX;
    if (options.record) {
        if (RideRecorder* recorder = RideRecorder::instance.get()) {
            *options.record = recorder->recording;
            options.record->level = options.replay ? options.replay->level : options.scene.level;
            options.record->levelVersion = levelVersionOf(options.record->level);
            options.record->checks = std::move(checks);
            options.record->bike = scene.bike;
            options.record->step = static_cast<float>(step);
        }
    }
    return report;
}

}  // namespace harness
