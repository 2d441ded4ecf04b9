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
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "records/BikeState.h"
#include "records/RideEnd.h"
#include "records/RideRecorder.h"
#include "profile/Profile.h"
#include "profile/Stage.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "ride/AIController.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/MainMenuScene.h"

using namespace engine;

namespace harness {

using namespace records;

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
        if (const int tier = GameController1::versusTierOf(name.number - 1); tier >= 0) Profile::Multiplayer(tier);
        return level;  // the race scene pins it; the menu's draw is random
    }
    if (!scenes::levelExists(level)) return level;  // the scene reports the missing level
    Profile::Stage(stage);
    Profile::chosenLevel(stage, name.number - 1);
    return "";
}

// The race scene's options: a replay names its own level and bike; a game level is chosen
// through the profile.
RideSceneOptions sceneOf(const RideOptions& options) {
    RideSceneOptions scene = options.scene;
    if (options.replay) {
        scene.level = options.replay->level;
        scene.bike = options.replay->bike;
        scene.bikeParts = options.replay->parts;
    }
    scene.level = chooseThroughProfile(scene.level);
    return scene;
}

// Builds the scene and starts the race: the bike is placed and set up in a frame that takes no
// time, so it is fully set up before its first physics step.
void startRace(Engine& engine, const RideSceneOptions& scene, float frame) {
    // The build entries outlive this call: a restart or a next level reloads with them.
    SceneManager::clearBuild();
    SceneManager::addToBuild("MainMenu", [] { scenes::buildMainMenuScene(); });
    SceneManager::addToBuild("Gameplay", [scene] { buildRideScene(scene); });
    SceneManager::loadScene("Gameplay");
    engine.tick(frame);  // builds the scene
    engine.tick(0);
}

// Steps counted on the engine's fixed clock from the ride's first step.
struct StepClock {
    double start;
    double step;
    long long run() const { return std::llround((Time::fixedTime() - start) / step); }
    long long at(double fixedTime) const { return std::llround((fixedTime - start) / step); }
    float seconds(long long steps) const { return static_cast<float>(static_cast<double>(steps) * step); }
};

// The controls fed to the bike: a replay's, or a script's (the caller's own steering, if given).
class RideInput {
public:
    explicit RideInput(const RideOptions& options) : script_(options.input) {
        if (options.replay) replay_.emplace(*options.replay);
        scripted_ = options.steering ? options.steering : &script_;
        source_ = replay_ ? static_cast<InputSource*>(&*replay_) : scripted_;
        Input::system().addSource(source_);
    }
    RideInput(const RideInput&) = delete;
    RideInput& operator=(const RideInput&) = delete;
    ~RideInput() { Input::system().removeSource(source_); }

    void release() { replay_ ? replay_->release(Input::system()) : scripted_->release(Input::system()); }

private:
    ScriptedRideInput script_;
    std::optional<ReplayInput> replay_;
    ScriptedRideInput* scripted_;
    InputSource* source_;
};

// What a ride measures besides its outcome: the wheels' drift from their axles, poses that
// stop being numbers, the opponent reaching its stop, and at the end distances and flips.
class RideWatch {
public:
    RideWatch(const Motorcycle_Controller& bike, const GameController1& race)
        : bike_(bike),
          body_(bike.body),
          startX_(body_ ? body_->position().x : 0),
          front0_(GameController1::FrontFlips()),
          back0_(GameController1::BackFlips()),
          aiBody_(race.aiBody),
          versus_(race.bikeAI && race.bikeAI->activeInHierarchy()),
          aiStartX_(aiBody_ ? aiBody_->transform()->position().x : 0),
          wheels_{bike.frontWheel, bike.rearWheel},
          forks_{bike.frontFork, bike.rearFork} {
        // The rider's hinges: between limbs, and the hands and feet on the frame.
        if (Transform* rider = bike.transform()->getChild(0))
            for (HingeJoint* h : rider->gameObject()->getComponentsInChildren<HingeJoint>(true)) riderHinges_.push_back(h);
        for (int i = 0; i < 2; ++i)
            restGap_[i] = forks_[i] && wheels_[i] ? axleOffset(i) : Vector3{};
    }

    void begin(RideReport& report) const {
        report.versus = versus_;
        report.opponent.outcome = versus_ ? "riding" : "absent";
    }

    void afterFrame(RideReport& report, float seconds) const {
        for (int i = 0; i < 2 && Motorcycle_Controller::isControllable; ++i) {
            if (!forks_[i] || !wheels_[i]) continue;
            const Vector3 gap = axleOffset(i) - restGap_[i];
            report.maxJointGap = std::max(report.maxJointGap, gap.magnitude());
        }
        if (Motorcycle_Controller::isControllable)
            for (const Ref<HingeJoint>& h : riderHinges_)
                if (h && h->isBuilt())
                    report.maxRiderJointGap = std::max(report.maxRiderJointGap, (h->worldAnchor() - h->worldConnectedAnchor()).magnitude());
        for (const auto* rbRef : {&bike_.body, &bike_.frontWheel, &bike_.rearWheel})
            if (*rbRef && !finite((*rbRef)->position())) report.sawNaN = true;
        // The opponent's stop volume takes its throttle away and sets its brake (the start's
        // countdown only holds the throttle).
        const AIController* ai = AIController::instance.get();
        if (versus_ && report.opponent.outcome == "riding" && ai && !ai->accelerate && ai->brake) {
            report.opponent.outcome = "finished";
            report.opponent.seconds = seconds;
        }
    }

    void end(RideReport& report) const {
        report.distance = body_ ? body_->position().x - startX_ : 0;
        report.frontFlips = GameController1::FrontFlips() - front0_;
        report.backFlips = GameController1::BackFlips() - back0_;
        report.cash = Profile::Cash();
        report.experience = GameController1::TotalXp();
        if (aiBody_) report.opponent.distance = aiBody_->transform()->position().x - aiStartX_;
    }

private:
    // The wheel's place in its fork's frame, both as simulated: a carrier that moves the bike's
    // transforms between steps must not read as a stretched joint.
    Vector3 axleOffset(int i) const {
        return forks_[i]->rotation().inverse() * (wheels_[i]->position() - forks_[i]->position());
    }

    const Motorcycle_Controller& bike_;
    const Ref<Rigidbody> body_;
    const float startX_;
    const int front0_, back0_;
    const Ref<GameObject> aiBody_;
    const bool versus_;
    const float aiStartX_;
    const Ref<Rigidbody> wheels_[2];
    const Ref<Rigidbody> forks_[2];
    Vector3 restGap_[2];
    std::vector<Ref<HingeJoint>> riderHinges_;
};

// One bike-state check a second, recorded with the controls and compared on playback. A frame
// never runs past a check's step, so the check sees the state of that step at any frame rate.
class StateChecks {
public:
    StateChecks(double step, const std::optional<Replay>& replay)
        : every_(std::max(1LL, stepsOf(1.0, step))), replay_(replay ? &*replay : nullptr) {}

    // Where the next frame must stop at the latest.
    long long nextStop(long long steps, long long endStep) const {
        return std::min(endStep, (steps / every_ + 1) * every_);
    }

    void afterFrame(long long steps, RideReport& report) {
        if (steps % every_ == 0 && (checks_.empty() || checks_.back().step != steps))
            checks_.push_back({static_cast<int>(steps), bikeStateHash()});
        if (replay_ && report.divergedAtStep < 0 && next_ < replay_->checks.size() && replay_->checks[next_].step == steps) {
            if (replay_->checks[next_].hash != bikeStateHash()) report.divergedAtStep = static_cast<int>(steps);
            ++next_;
        }
    }

    std::vector<ReplayCheck> take() { return std::move(checks_); }

private:
    const long long every_;
    const Replay* replay_;
    std::vector<ReplayCheck> checks_;
    std::size_t next_ = 0;
};

// The ride's recording: the controls the bike acted on, with the level, its version, the checks
// and the bike.
void copyRecording(const RideOptions& options, const RideSceneOptions& scene, double step, std::vector<ReplayCheck> checks) {
    RideRecorder* recorder = RideRecorder::instance.get();
    if (!options.record || !recorder) return;
    *options.record = recorder->recording;
    options.record->level = options.replay ? options.replay->level : options.scene.level;
    options.record->levelVersion = levelVersionOf(options.record->level);
    options.record->checks = std::move(checks);
    options.record->bike = scene.bike;
    options.record->parts = scene.bikeParts;
    options.record->step = static_cast<float>(step);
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
    j["maxRiderJointGap"] = rounded(maxRiderJointGap, 1000);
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
    const RideSceneOptions scene = sceneOf(options);
    startRace(engine, scene, frame);

    GameController1* race = GameController1::instance.get();
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!race || !bike) throw std::runtime_error("the race did not start (no level or bike)");
    if (options.afterBuild) options.afterBuild();

    // The input's clock is the fixed steps from here: the first step it feeds is the ride's first.
    RideInput input(options);
    if (RideRecorder* recorder = RideRecorder::instance.get()) recorder->recording.runs.clear();
    const StepClock clock{Time::fixedTime(), step};
    const RideWatch watch(*bike, *race);

    RideReport report;
    watch.begin(report);
    long long endStep = options.replay ? options.replay->stepCount() : stepsOf(totalSeconds(options.input), step);
    long long crashStep = -1, finishStep = -1;
    StateChecks checks(step, options.replay);
    if (options.replay && !options.replay->levelVersion.empty())
        report.levelChanged = options.replay->levelVersion != levelVersionOf(options.replay->level);

    while (clock.run() < endStep) {
        // Frames of any length, cut short at the next check and at the ride's last step.
        const long long nextStop = checks.nextStop(clock.run(), endStep);
        const double toStop = static_cast<double>(nextStop - clock.run()) * step - engine.clock().fixedAccumulator;
        engine.tick(static_cast<float>(std::min<double>(frame, toStop + 1e-6)));
        if (options.afterFrame) options.afterFrame(clock.run());
        checks.afterFrame(clock.run(), report);
        watch.afterFrame(report, clock.seconds(clock.run()));

        const bool ended = crashStep >= 0 || finishStep >= 0;
        if (!ended && Motorcycle_Controller::crash) {
            crashStep = clock.at(BodyTrigger::lastEndTime);
            endStep = crashStep + stepsOf(options.afterCrashSeconds, step);
            input.release();
        } else if (!ended && reachedFinish()) {
            finishStep = BodyTrigger::finish ? clock.at(BodyTrigger::lastEndTime) : clock.run();
            endStep = finishStep + stepsOf(options.afterFinishSeconds, step);
            input.release();
        }
        if (report.sawNaN) break;
    }
    input.release();
    report.simulated = clock.seconds(clock.run());

    if (crashStep >= 0) {
        report.outcome = "crashed";
        report.seconds = clock.seconds(crashStep);
        report.crashCause = BodyTrigger::lastCrashCause;
    } else {
        report.outcome = finishStep >= 0 ? "finished" : "timeout";
        report.seconds = clock.seconds(finishStep >= 0 ? finishStep : clock.run());
    }
    watch.end(report);
    copyRecording(options, scene, step, checks.take());
    return report;
}

}  // namespace harness
