#include "tools/ReplaySearch.h"

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <thread>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelFiles.h"
#include "tools/ReplaySearchVariants.h"

namespace tools {

namespace {

using records::InputSegment;

constexpr float kFrame = 0.02f;  // the headless ride's fixed frame
constexpr int kMaxStretches = 1000;
// How far below the level's lowest piece the bike's body may be before it has fallen off the world.
constexpr float kFallenBelow = 2.0f;
constexpr int kFinishesCheckedPerStretch = 2;

enum class Kind : std::int32_t { Riding, Finished, Crashed, Ended };

// What a ride process tells the coordinator; small enough for one atomic pipe write.
struct Report {
    Kind kind = Kind::Riding;
    std::int32_t pid = 0;
    float x = 0, y = 0, vx = 0, angle = 0;
    float seconds = 0;
    std::int32_t stretches = 0;
    std::array<std::uint8_t, kMaxStretches> choices{};
};
static_assert(sizeof(Report) <= PIPE_BUF);

std::string fifoPath(const std::string& dir, int pid) { return dir + "/" + std::to_string(pid); }

void writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Steers one ride process. At the start of every stretch it reports where the bike is and waits
// for the coordinator: either this ride ends here, or it forks once per choice and each child
// rides the stretch with its choice while this process leaves.
class SearchSteering : public records::ScriptedRideInput {
public:
    SearchSteering(const SearchSettings& settings, int resultFd, int lifelineFd, std::string fifoDir)
        : ScriptedRideInput({}), settings_(settings), resultFd_(resultFd), lifelineFd_(lifelineFd), fifoDir_(std::move(fifoDir)),
          framesPerStretch_(std::max(1, static_cast<int>(std::lround(settings.segmentSeconds / kFrame)))) {}

    // The controls are chosen per fixed step; between steps the frame keeps what the last step held.
    void poll(engine::InputSystem&) override {}
    void pollFixedStep(engine::InputSystem& input) override {
        if (frame_ % framesPerStretch_ == 0) atStretchStart();
        ++frame_;
        hold(input, settings_.choices[report_.choices[report_.stretches - 1]]);
    }

    void sendOutcome(const harness::RideReport& ride) {
        report_.kind = ride.outcome == "finished" ? Kind::Finished
                       : ride.outcome == "crashed" ? Kind::Crashed
                                                   : Kind::Ended;
        report_.seconds = ride.seconds;
        fillPose();
        writeAll(resultFd_, &report_, sizeof report_);
    }

private:
    void fillPose() {
        report_.pid = ::getpid();
        Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
        if (!bike || !bike->body) return;
        const engine::Vector3 p = bike->body->position();
        report_.x = p.x;
        report_.y = p.y;
        report_.vx = bike->body->velocity().x;
        report_.angle = bike->body->rotation().eulerAngles().z;
    }

    void atStretchStart() {
        report_.kind = Kind::Riding;
        report_.seconds = static_cast<float>(frame_) * kFrame;
        fillPose();
        const std::string fifo = fifoPath(fifoDir_, report_.pid);
        if (::mkfifo(fifo.c_str(), 0600) != 0) _exit(4);
        writeAll(resultFd_, &report_, sizeof report_);
        // Not blocking in open, so the wait also watches the lifeline: the coordinator holds its
        // only write end, and when it dies (killed, interrupted) the line hangs up and every
        // waiting ride leaves instead of sleeping on.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) _exit(4);
        std::uint8_t command[2 + 256];
        ssize_t got = 0;
        while (true) {
            pollfd waits[2] = {{fd, POLLIN, 0}, {lifelineFd_, POLLIN, 0}};
            const int ready = ::poll(waits, 2, -1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || waits[1].revents != 0) {
                ::unlink(fifo.c_str());
                _exit(0);
            }
            // A fifo reports a hang-up only once a writer has come and gone.
            if (waits[0].revents == 0) continue;
            const ssize_t n = ::read(fd, command + got, sizeof command - static_cast<std::size_t>(got));
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;
            got += n;
        }
        ::close(fd);
        ::unlink(fifo.c_str());
        if (got < 2 || command[0] != 'F' || report_.stretches >= kMaxStretches) _exit(0);
        const int count = std::min<int>(command[1], static_cast<int>(got) - 2);
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                report_.choices[report_.stretches++] = command[2 + i];
                return;
            }
        }
        _exit(0);
    }

    const SearchSettings& settings_;
    int resultFd_;
    int lifelineFd_;
    std::string fifoDir_;
    int framesPerStretch_;
    long frame_ = 0;
    Report report_;
};

[[noreturn]] void rideProcess(const SearchSettings& settings, int resultFd, int lifelineFd, const std::string& fifoDir) {
    // Builds and games on the same machine come first; the forks inherit this.
    if (::nice(10) == -1) {
    }
    engine::Debug::setEcho(false);
    ::setenv("FLIPSIDE_AUDIO", "null", 1);
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    SearchSteering steering(settings, resultFd, lifelineFd, fifoDir);
    harness::RideOptions options;
    options.scene.level = settings.level;
    options.scene.bike = settings.bike;
    options.input = {InputSegment{.seconds = settings.maxSeconds + settings.segmentSeconds * 2}};
    options.steering = &steering;
    options.afterCrashSeconds = 0;
    options.afterFinishSeconds = 0;
    try {
        steering.sendOutcome(harness::runRide(options));
    } catch (...) {
        _exit(5);
    }
    _exit(0);
}

// Tells a waiting ride what to do: fork with `choices`, or (empty) end.
void command(const std::string& fifoDir, int pid, const std::vector<std::uint8_t>& choices) {
    std::vector<std::uint8_t> message;
    message.push_back(choices.empty() ? 'X' : 'F');
    message.push_back(static_cast<std::uint8_t>(choices.size()));
    message.insert(message.end(), choices.begin(), choices.end());
    const std::string fifo = fifoPath(fifoDir, pid);
    // The ride opens its end right after reporting; a ride that died never will.
    for (int attempt = 0; attempt < 5000; ++attempt) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::write(fd, message.data(), message.size());
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void reapFinished() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Reads `count` reports; fewer when rides die or nothing arrives for a minute.
std::vector<Report> collect(int fd, long count) {
    std::vector<Report> reports;
    while (static_cast<long>(reports.size()) < count) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 60000);
        reapFinished();
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        Report r;
        const ssize_t n = ::read(fd, &r, sizeof r);
        if (n == static_cast<ssize_t>(sizeof r)) reports.push_back(r);
        else if (n <= 0) break;
    }
    return reports;
}

float scoreOf(const SearchSettings& settings, float x, const std::uint8_t* choices, int count) {
    int changes = 0, leaning = 0;
    for (int i = 0; i < count; ++i) {
        changes += i > 0 && choices[i] != choices[i - 1];
        const InputSegment& c = settings.choices[choices[i]];
        leaning += c.forward || c.back;
    }
    return x - settings.changePenalty * static_cast<float>(changes) - settings.leanPenalty * static_cast<float>(leaning);
}

// Keeps the best ride of each rough state (place, speed and attitude), then the best `beam`.
std::vector<const Report*> choose(const std::vector<Report>& riding, const SearchSettings& settings) {
    auto score = [&](const Report& r) { return scoreOf(settings, r.x, r.choices.data(), r.stretches); };
    std::map<std::tuple<int, int, int, int>, const Report*> best;
    for (const Report& r : riding) {
        const auto key = std::make_tuple(static_cast<int>(std::floor(r.x / 0.5f)), static_cast<int>(std::floor(r.y / 0.5f)),
                                         static_cast<int>(std::floor(r.vx / 2.0f)), static_cast<int>(r.angle / 30.0f));
        auto [it, added] = best.emplace(key, &r);
        if (!added && score(r) > score(*it->second)) it->second = &r;
    }
    std::vector<const Report*> kept;
    for (const auto& [key, r] : best) kept.push_back(r);
    std::sort(kept.begin(), kept.end(), [&](const Report* a, const Report* b) { return score(*a) > score(*b); });
    if (static_cast<int>(kept.size()) > settings.beam) kept.resize(static_cast<std::size_t>(settings.beam));
    return kept;
}

records::Replay replayOf(const Report& r, const SearchSettings& settings) {
    records::Replay replay;
    replay.level = settings.level;
    replay.bike = settings.bike;
    replay.step = kFrame;
    const int frames = std::max(1, static_cast<int>(std::lround(settings.segmentSeconds / kFrame)));
    for (int i = 0; i < r.stretches; ++i) {
        const InputSegment& c = settings.choices[r.choices[i]];
        for (int f = 0; f < frames; ++f) replay.append(c);
    }
    return replay;
}

// The variants of a finishing ride that finish too, of how many were ridden.
struct Robustness {
    int finished = 0;
    int ridden = 0;
    float share() const { return ridden > 0 ? static_cast<float>(finished) / static_cast<float>(ridden) : 1.0f; }
};

Robustness rideVariants(const records::Replay& replay, const SearchSettings& settings) {
    const std::vector<records::Replay> variants =
        shiftedVariants(replay, settings.variantShiftSeconds, settings.variants, settings.variantTailSeconds);
    return {countFinishing(variants), static_cast<int>(variants.size())};
}

std::string shareText(int finished, int ridden) {
    if (ridden == 0) return "one run of controls, no boundary to shift";
    return std::to_string(finished) + " of " + std::to_string(ridden) + " shifted variants finish";
}
std::string shareText(const Robustness& r) { return shareText(r.finished, r.ridden); }

}  // namespace

std::string variantsText(const SearchResult& result) {
    return result.finishesChecked == 0 ? "no shifted variants ridden" : shareText(result.variantsFinished, result.variantsRidden);
}

int searchJobs() {
    if (const char* env = std::getenv("FLIPSIDE_SEARCH_JOBS"); env && std::atoi(env) > 0) return std::atoi(env);
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()) / 2);
}

void dieWithParent(int parentPid) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above took effect.
    if (::getppid() != parentPid) _exit(1);
}

float rideScore(const SearchSettings& settings, float x, const std::vector<std::uint8_t>& choices) {
    return scoreOf(settings, x, choices.data(), static_cast<int>(choices.size()));
}

std::optional<float> lowestTrackPoint(const std::string& level) {
    if (!scenes::validLevelName(level)) return {};
    std::optional<float> lowest;
    try {
        const scenes::AssetFile file = scenes::AssetFile::load("levels/" + level + ".json");
        const nlohmann::json& pieces = file.root().value("pieces", nlohmann::json::array());
        if (!pieces.is_array()) return {};
        auto lower = [&](float y) { lowest = lowest ? std::min(*lowest, y) : y; };
        auto y = [](const nlohmann::json& point) -> std::optional<float> {
            if (!point.is_array() || point.size() != 2 || !point[1].is_number()) return {};
            return point[1].get<float>();
        };
        for (const nlohmann::json& p : pieces) {
            if (!p.is_object()) continue;
            const std::string shape = p.value("shape", "");
            if (p.contains("center")) {
                // A box (a container too) reaches below its centre by its turned half height.
                float hx = shape == "container" ? 3.05f : 0, hy = shape == "container" ? 1.3f : 0;
                if (p.contains("size") && p["size"].is_array() && p["size"].size() == 2 && p["size"][0].is_number() &&
                    p["size"][1].is_number()) {
                    hx = p["size"][0].get<float>() / 2;
                    hy = p["size"][1].get<float>() / 2;
                }
                const float angle = p.contains("angle") && p["angle"].is_number() ? p["angle"].get<float>() * 0.0174533f : 0;
                if (const auto at = y(p["center"])) lower(*at - std::fabs(hx * std::sin(angle)) - std::fabs(hy * std::cos(angle)));
            }
            // A seesaw's plank can tilt nearly upright.
            if (p.contains("pivot") && p.contains("length") && p["length"].is_number())
                if (const auto at = y(p["pivot"])) lower(*at - std::fabs(p["length"].get<float>()) / 2);
            for (const char* key : {"from", "to"})
                if (p.contains(key))
                    if (const auto at = y(p[key])) lower(*at - 1.0f);  // surfaces reach down to 1 m below
            if (p.contains("points") && p["points"].is_array())
                for (const nlohmann::json& q : p["points"])
                    if (const auto at = y(q)) lower(*at - 1.0f);
            if (p.contains("base") && p["base"].is_number()) lower(p["base"].get<float>());
        }
    } catch (const std::exception&) {
        return {};
    }
    return lowest;
}

harness::RideReport rideAndStamp(records::Replay& replay, float afterEndSeconds) {
    engine::Debug::setEcho(false);
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    harness::RideOptions options;
    options.replay = replay;
    options.afterFinishSeconds = afterEndSeconds;
    options.afterCrashSeconds = afterEndSeconds;
    records::Replay recorded;
    options.record = &recorded;
    const harness::RideReport report = harness::runRide(options);
    replay.levelVersion = recorded.levelVersion;
    replay.checks = std::move(recorded.checks);
    // The ride may go on past the replay's controls; checks stay within its steps.
    const int steps = replay.stepCount();
    std::erase_if(replay.checks, [steps](const records::ReplayCheck& c) { return c.step > steps; });
    return report;
}

std::vector<InputSegment> SearchSettings::defaultChoices() {
    return {
        {.throttle = true},
        {.throttle = true, .back = true},
        {.throttle = true, .forward = true},
        {},
        {.brake = true},
        {.back = true},
        {.forward = true},
    };
}

SearchResult searchForFinish(const SearchSettings& settings, std::ostream& log) {
    SearchResult result;
    if (settings.choices.empty() || settings.choices.size() > 255 || settings.beam < 1) {
        result.failure = "a search needs 1 to 255 choices and a beam of at least 1";
        return result;
    }
    char dirTemplate[] = "/tmp/flipside-search-XXXXXX";
    if (!::mkdtemp(dirTemplate)) {
        result.failure = std::string("cannot make a folder for the search: ") + std::strerror(errno);
        return result;
    }
    const std::string fifoDir = dirTemplate;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        result.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    // The coordinator holds the lifeline's only write end: the rides watch the read end.
    int lifeline[2];
    if (::pipe(lifeline) != 0) {
        result.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    // Rides whose parents have left are handed to this process, which reaps them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::optional<float> lowest = lowestTrackPoint(settings.level);
    const float fallenBelow = lowest ? *lowest - kFallenBelow : -std::numeric_limits<float>::infinity();
    log.flush();
    const pid_t coordinator = ::getpid();
    const pid_t first = ::fork();
    if (first == 0) {
        ::close(pipeFds[0]);
        ::close(lifeline[1]);
        dieWithParent(coordinator);
        rideProcess(settings, pipeFds[1], lifeline[0], fifoDir);
    }
    ::close(pipeFds[1]);
    ::close(lifeline[0]);

    std::vector<std::uint8_t> everyChoice(settings.choices.size());
    for (std::size_t i = 0; i < everyChoice.size(); ++i) everyChoice[i] = static_cast<std::uint8_t>(i);
    // At most this many rides run at once, so a search shares the machine with builds and other
    // searches: the kept rides fork in waves.
    const std::size_t perWave = std::max<std::size_t>(1, static_cast<std::size_t>(searchJobs()) / everyChoice.size());
    const bool checkVariants = settings.variants > 0;
    std::optional<Report> winner;
    Robustness winnerRobustness;
    std::optional<Report> mostRobust;  // of the finishing rides whose variants were ridden
    Robustness mostRobustness;
    std::vector<Report> reports = collect(pipeFds[0], 1);
    result.ridesSimulated += static_cast<long>(reports.size());
    while (true) {
        std::vector<Report> waiting, riding, finishing;
        for (const Report& r : reports) {
            const bool fell = r.y < fallenBelow;
            if (!fell) result.bestDistance = std::max(result.bestDistance, r.x);
            if (r.kind == Kind::Riding) waiting.push_back(r);
            // A ride that fell off the world is no progress, however far along x it flies.
            if (r.kind == Kind::Riding && !fell) riding.push_back(r);
            if (r.kind == Kind::Finished) finishing.push_back(r);
        }
        std::sort(finishing.begin(), finishing.end(), [](const Report& a, const Report& b) { return a.seconds < b.seconds; });
        // The finishes of one stretch are siblings, the same ride but for its last stretch: a
        // few of them say as much as all, and the tries left go to later, other finishes.
        int checkedThisStretch = 0;
        for (const Report& r : finishing) {
            if (!checkVariants) {
                winner = r;
                break;
            }
            if (result.finishesChecked >= settings.finishesTried || checkedThisStretch >= kFinishesCheckedPerStretch) break;
            ++result.finishesChecked;
            ++checkedThisStretch;
            const Robustness robustness = rideVariants(replayOf(r, settings), settings);
            log << settings.level << ": a ride finishes in " << r.seconds << " s; " << shareText(robustness) << "\n"
                << std::flush;
            if (!mostRobust || robustness.share() > mostRobustness.share()) {
                mostRobust = r;
                mostRobustness = robustness;
            }
            if (robustness.share() >= settings.minVariantShare) {
                winner = r;
                winnerRobustness = robustness;
                break;
            }
        }
        const bool outOfTime = static_cast<float>(result.stretches + 1) * settings.segmentSeconds > settings.maxSeconds;
        const bool outOfTries = checkVariants && result.finishesChecked >= settings.finishesTried;
        std::vector<const Report*> kept;
        if (!winner && !outOfTime && !outOfTries) kept = choose(riding, settings);
        for (const Report& r : waiting)
            if (std::find_if(kept.begin(), kept.end(), [&](const Report* k) { return k->pid == r.pid; }) == kept.end())
                command(fifoDir, r.pid, {});
        if (winner || kept.empty()) break;
        ++result.stretches;
        if (result.stretches % 10 == 0)
            log << settings.level << ": " << static_cast<float>(result.stretches) * settings.segmentSeconds << " s, best "
                << kept.front()->x << " m, " << riding.size() << " rides\n" << std::flush;
        std::vector<Report> next;
        for (std::size_t i = 0; i < kept.size(); i += perWave) {
            const std::size_t end = std::min(kept.size(), i + perWave);
            for (std::size_t k = i; k < end; ++k) command(fifoDir, kept[k]->pid, everyChoice);
            std::vector<Report> wave = collect(pipeFds[0], static_cast<long>((end - i) * everyChoice.size()));
            next.insert(next.end(), wave.begin(), wave.end());
        }
        result.ridesSimulated += static_cast<long>(next.size());
        reports = std::move(next);
    }
    reapFinished();
    ::close(pipeFds[0]);
    ::close(lifeline[1]);
    // Rides still on their way out unlink their own fifos meanwhile: an entry gone between
    // listing and removing is no failure, so try again.
    std::error_code notYet;
    for (int attempt = 0; attempt < 10; ++attempt)
        if (std::filesystem::remove_all(fifoDir, notYet), !notYet) break;

    if (!winner && mostRobust) {
        result.variantsRidden = mostRobustness.ridden;
        result.variantsFinished = mostRobustness.finished;
        char share[16];
        std::snprintf(share, sizeof share, "%.2f", static_cast<double>(settings.minVariantShare));
        result.failure = "no finishing ride holds up: the best, finishing in " + std::to_string(mostRobust->seconds) +
                         " s, has " + shareText(mostRobustness) + " (" + share +
                         " needed; --min-share 0 keeps it)";
        return result;
    }
    if (!winner) {
        result.failure = result.stretches * settings.segmentSeconds >= settings.maxSeconds
                             ? "no ride finished within the time allowed"
                             : "every ride crashed, stopped or fell off the world";
        return result;
    }
    records::Replay replay = replayOf(*winner, settings);
    const harness::RideReport check = rideAndStamp(replay);
    if (check.outcome != "finished") {
        result.failure = "the found ride finished in the search but " + check.outcome + " when ridden again";
        return result;
    }
    result.finishSeconds = check.seconds;
    result.variantsRidden = winnerRobustness.ridden;
    result.variantsFinished = winnerRobustness.finished;
    result.replay = std::move(replay);
    return result;
}

}  // namespace tools
