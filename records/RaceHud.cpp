/*
 * Fills the race screen's texts from the ride's records, the countdown and the bike, looked up
 * through their shared instances on every update. Update refreshes the riding numbers first, then
 * fills the finish or crash panel once the records say the ride has ended. Two flags keep the
 * one-time work, the log lines and the file check, from being repeated each frame.
 */
#include "records/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Debug.h"
#include "race/GameController1.h"
#include "race/RaceCountdown.h"
#include "records/CrashCause.h"
#include "records/RideRecords.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

namespace records {
namespace {

// A text the scene left unset is skipped, and an unchanged one is not assigned again, so callers
// may call this every frame.
void set(const Ref<Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

std::string textOf(const Ref<Text>& text) { return text ? text->text : ""; }

}  // namespace

Color RaceHud::medalColor(Medal medal) {
    switch (medal) {
    case Medal::Gold: return Color::fromHex(0xffd23a);
    case Medal::Silver: return Color::fromHex(0xdfe6ee);
    case Medal::Bronze: return Color::fromHex(0xe0955a);
    case Medal::None: break;
    }
    return Color::white();
}

namespace {

std::string medalLine(const LevelRecords::Finish& f) {
    return f.won == Medal::None ? "NO MEDAL" : medalName(f.won) + " MEDAL";
}

}  // namespace

std::string RaceHud::seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(std::max(0.0f, s)));
    return text;
}

// 3.6 km/h to the m/s, rounded to the nearest whole number and without sign: 12.5 and -12.5 both
// give 45.
int RaceHud::kmh(float metresPerSecond) { return static_cast<int>(std::lround(std::fabs(metresPerSecond) * 3.6f)); }

// Without a countdown, or before it has begun, the clock is the whole ride. During the count it
// stands at 0, and after GO the time up to GO is taken off: 15 s ridden with GO at 3 s shows 12 s.
float RaceHud::clockSeconds() {
    const RideRecords* records = RideRecords::instance.get();
    const float ridden = records ? records->rideSeconds() : 0;
    const GameController1* race = GameController1::instance.get();
    const RaceCountdown* count = race ? race->startCountdown.get() : nullptr;
    if (!count || !count->begun()) return ridden;
    if (!count->goTime()) return 0;  // still counting
    return std::max(0.0f, ridden - RideRecords::secondsAt(*count->goTime()));
}

void RaceHud::Update() {
    showRiding();
    const RideRecords* records = RideRecords::instance.get();
    if (!records) return;
    if (records->end() == RideRecords::End::Finished) showFinish();
    // Done once per crash, so the cause is read at the moment the crash is first seen and both
    // panels get the same words.
    if (records->end() == RideRecords::End::Crashed && !crashShown_) {
        crashShown_ = true;
        const std::string cause = crashCauseText(BodyTrigger::lastCrashCause);
        set(crashCause, cause.empty() ? "You crashed" : cause);
        set(resetCause, cause.empty() ? "You crashed" : cause);
        Debug::log("crash shown: " + textOf(crashCause));
    }
}

void RaceHud::showRiding() {
    const RideRecords* records = RideRecords::instance.get();
    set(time, "TIME " + seconds(clockSeconds()));
    // The speed stays as it was at the finish or the crash (a limp or held bike's is no news).
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    // Without records there is no end to the ride to go by, so the speed keeps running.
    if (!records || records->end() == RideRecords::End::Riding) {
        const float v = bike && bike->body ? bike->body->velocity().magnitude() : 0;
        set(speed, std::to_string(kmh(v)) + " KM/H");
    }
    // Versus races and test tracks keep no records: nothing to beat.
    const float toBeat = records ? records->before().bestTime : 0;
    // A best time of 0 means none yet and shows as "BEST --"; without a level the line is blank.
    if (!records || records->level.empty()) {
        set(best, "");
    } else {
        set(best, toBeat > 0 ? "BEST " + seconds(toBeat) : "BEST --");
    }
}

// Update calls this on each frame after the finish, and only with records present, so they are
// used here without a check.
void RaceHud::showFinish() {
    const RideRecords* records = RideRecords::instance.get();
    set(finishTime, seconds(clockSeconds()));
    set(finishFlips, std::to_string(records->flips()));
    // The finish result may be absent; the time and flips above are shown without it.
    if (const auto& f = records->finish()) {
        set(finishMedal, medalLine(*f));
        if (finishMedal) finishMedal->color = medalColor(f->won);
        const MedalTimes& m = records->medals;
        // With 25.00 s ridden and the next medal at 23.40 s, this reads "1.60 s faster for" that
        // medal. With none above, the line depends on whether the level has medal times at all.
        if (const auto next = m.nextAbove(f->won)) {
            set(finishNextMedal, seconds(records->rideSeconds() - next->seconds) + " faster for " +
                                     medalName(next->medal) + " (" + seconds(next->seconds) + ")");
        } else {
            set(finishNextMedal, m.any() ? "The fastest medal there is" : "");
        }
        // A faster time with no earlier best, stored as 0, is a first finish, so no "was 0.00 s"
        // appears.
        if (f->fasterTime() && f->before.bestTime > 0) {
            set(finishBest, "NEW BEST! (was " + seconds(f->before.bestTime) + ")");
        } else if (f->fasterTime()) {
            set(finishBest, "FIRST FINISH");
        } else {
            set(finishBest, "BEST " + seconds(f->after.bestTime));
        }
    }
    if (!finishShown_ && records->finish()) {
        Debug::log("finish: " + textOf(finishTime) + ", " + textOf(finishFlips) + " flips, " + textOf(finishMedal) + "; " +
                   textOf(finishNextMedal) + "; " + textOf(finishBest));
    }
    // The disk is looked at once, not every frame. Passing an error code keeps a failed lookup
    // from throwing; the button is then simply not usable.
    if (watchBest && !finishShown_) {
        std::error_code error;
        const std::filesystem::path path = RideRecords::bestRunPath(records->level);
        watchBest->interactable = !path.empty() && std::filesystem::exists(path, error);
    }
    // Set last, because both blocks above test it to know the first call.
    finishShown_ = true;
}

}  // namespace records
