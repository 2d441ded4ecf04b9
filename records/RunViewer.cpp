/*
 * Replays a saved run in the race scene and controls its playback speed. watchBest checks a file
 * and leaves the run in pending for the next scene; Start then builds a Feed from run and
 * registers it as an input source until OnDestroy takes it away. The bar's buttons work through
 * the global time scale, with speed_ remembering the chosen rate during a pause. Restart and Exit
 * set that scale back to 1 before leaving, since it outlasts this component.
 */
#include "records/RunViewer.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "race/GameController1.h"
#include "records/RideRecords.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelFiles.h"

using namespace engine;

namespace records {

Ref<RunViewer> RunViewer::instance;
std::optional<Replay> RunViewer::pending;
static const ClassSlot instanceSlot("RunViewer::instance", RunViewer::instance);
// pending is an optional rather than a Ref, so its slot carries a function that empties it.
static const ClassSlot pendingSlot = ClassSlot::resetBy("RunViewer::pending", [] { RunViewer::pending.reset(); });

// The run's controls, with the player's riding keys and stick let go before each poll: the
// watched bike rides as it was ridden, whatever is pressed meanwhile.
class RunViewer::Feed : public ReplayInput {
public:
    using ReplayInput::ReplayInput;
    // The player's keys and stick are cleared first, so the run's own controls are applied last.
    void poll(InputSystem& input) override {
        quiet(input);
        ReplayInput::poll(input);
    }
    void pollFixedStep(InputSystem& input) override {
        quiet(input);
        ReplayInput::pollFixedStep(input);
    }

private:
    static void quiet(InputSystem& input) {
        // Only keys that are down get a key-up, while the stick axes are zeroed on every poll.
        for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::W,
                          KeyCode::A, KeyCode::S, KeyCode::D})
            if (input.getKey(k)) input.keyUp(k);
        input.setStickAxis("Horizontal", 0);
        input.setStickAxis("Vertical", 0);
    }
};

// The error code keeps a failed lookup from throwing; it simply reads as no saved run.
bool RunViewer::hasBestRun(const std::string& level) {
    std::error_code error;
    const std::filesystem::path path = RideRecords::bestRunPath(level);
    return !path.empty() && std::filesystem::exists(path, error);
}

bool RunViewer::watchBest(const std::string& level) {
    // Cleared first, so a failure below cannot leave an earlier choice waiting for the next scene.
    pending.reset();
    if (!hasBestRun(level)) return false;
    const std::string path = RideRecords::bestRunPath(level).string();
    try {
        Replay run = loadReplay(path);
        // The file lies in the player's data folder: it must name this level and a bike there is.
        std::error_code error;
        // The name inside the file must match the one asked for: a desert/3 run stored under
        // desert/4 is refused.
        if (run.level != level || !scenes::levelExists(level))
            throw std::invalid_argument(path + ": a run of " + run.level + ", not of " + level);
        if (!std::filesystem::exists(scenes::assetsDir() + "/bikes/" + run.bike + ".json", error))
            throw std::invalid_argument(path + ": ridden on the bike '" + run.bike + "', which the game does not have");
        // Assigned only after both checks pass, so pending never receives a rejected run from
        // here.
        pending = std::move(run);
    } catch (const std::exception& e) {
        Debug::logWarning(std::string("the best run cannot be watched: ") + e.what());
        return false;
    }
    return true;
}

std::string RunViewer::noteFor(const Replay& r) {
    // A run that carries no level version gets no note, as there is nothing to compare.
    if (!r.levelVersion.empty() && r.levelVersion != levelVersionOf(r.level))
        return "This run was ridden on an older version of the level: it may not ride as it did.";
    return "";
}

void RunViewer::Start() {
    // The feed is built from run, which must therefore be set before Start. This component owns it
    // and deletes it in OnDestroy.
    feed_ = new Feed(run);
    Input::system().addSource(feed_);
    if (title) {
        // "desert/3" as the menu names it: DESERT 3.
        std::string name = run.level;
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        for (char& c : name) c = c == '/' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        title->text = "WATCHING THE BEST RUN OF " + name;
    }
    if (note) note->text = noteFor(run);
    if (!noteFor(run).empty()) Debug::logWarning(noteFor(run));
    // Nobody rides: the on-screen controls go.
    if (GameController1* race = GameController1::instance.get(); race && race->controlPanel)
        race->controlPanel->setActive(false);
    // Goes through Play, which also clears a pause, sets the time scale and fills in the speed
    // text.
    Speed(1);
}

void RunViewer::OnDestroy() {
    // Still null if Start never ran.
    if (!feed_) return;
    feed_->release(Input::system());
    // Removed before the delete, so the input system is not left pointing at a freed feed.
    Input::system().removeSource(feed_);
    delete feed_;
    feed_ = nullptr;
}

void RunViewer::Pause() {
    // speed_ is left alone, so a run paused at 0.25x resumes at 0.25x.
    paused_ = true;
    Time::setTimeScale(0);
    showSpeed();
}

void RunViewer::Play() {
    paused_ = false;
    Time::setTimeScale(speed_);
    showSpeed();
}

void RunViewer::Speed(float scale) {
    speed_ = scale;
    Play();
}

void RunViewer::showSpeed() {
    if (!speedShown) return;
    char text[32];
    if (paused_) {
        std::snprintf(text, sizeof text, "PAUSED");
    } else {
        // %g drops trailing zeros: 0.5 shows as "0.5x" and 1 as "1x".
        std::snprintf(text, sizeof text, "%gx", static_cast<double>(speed_));
    }
    speedShown->text = text;
}

void RunViewer::Restart() {
    // Handed over again so that the reloaded scene shows this run instead of a race.
    pending = run;
    Time::setTimeScale(1);
    SceneManager::loadScene("Gameplay");
}

void RunViewer::Exit() {
    // Emptied so that the next race scene is not turned into a viewing.
    pending.reset();
    Time::setTimeScale(1);
    if (GameController1* race = GameController1::instance.get()) {
        race->HomeButton();
    } else {
        SceneManager::loadScene("MainMenu");
    }
}

}  // namespace records
