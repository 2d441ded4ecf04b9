// flipside-levels: the level designer's tools. `record` finds controls that finish a level and
// saves them as its replay; `record-all` does so for every environment level, after a level or a
// physics change; `restamp` keeps the shipped replays' controls where they still finish.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "records/ReplayFile.h"
#include "scenes/readers/AssetFile.h"
#include "tools/LevelCheck.h"
#include "tools/ReplayRestamp.h"
#include "tools/ReplaySearch.h"

namespace {

const char* kUsage =
    "usage:\n"
    "  flipside-levels record LEVEL [--out FILE] [--bike NAME] [SEARCH OPTIONS]\n"
    "      search for controls that finish LEVEL (desert/4) and save them as a replay\n"
    "      (default: assets/replays/LEVEL.replay)\n"
    "  flipside-levels check [LEVEL ...]\n"
    "      load each level as the game does and report every problem found (default: all)\n"
    "  flipside-levels record-all [SEARCH OPTIONS]\n"
    "      record every Desert, Snow and Ship level's replay again\n"
    "  flipside-levels restamp [LEVEL ...] [SEARCH OPTIONS]\n"
    "      ride each shipped replay's controls again (default: every shipped replay): one that\n"
    "      still finishes is rewritten for the current level file and physics, and only one\n"
    "      that does not is searched for again; prints a table\n"
    "  flipside-levels version [LEVEL ...]\n"
    "      print each level's version, the hash a replay ridden on it carries (default: all)\n"
    "search options:\n"
    "  --beam N             rides kept after each stretch (16)\n"
    "  --segment SECONDS    how long each choice of controls is held (0.3)\n"
    "  --max-seconds S      give up on a ride not finished by then (120)\n"
    "  --variants N         a finishing ride is ridden again N times with one control boundary\n"
    "                       moved 0.1 s earlier or later (16; 0 keeps the first finish)\n"
    "  --min-share F        the share of those that must finish too for it to be kept (0.5)\n"
    "  --tries N            finishing rides tried before the search gives up (8)\n"
    "  --lean-cost METRES   score lost per 0.3 s stretch held with a lean: calmer rides (0.05)\n";

struct Options {
    tools::SearchSettings search;
    std::string out;
};

// Sorts the words from index `from` on into settings and level names: a word starting with a dash
// must be a known option, and anything else goes into `levels` in the order given. Throws
// std::invalid_argument for an unknown option, a missing value or a number out of range, so a
// caller that gets a result has settings within the limits below.
Options parseOptions(const std::vector<std::string>& args, std::size_t from, std::vector<std::string>& levels) {
    Options o;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option by moving the loop's own counter, so the loop does not
        // meet that word again as a level. In `record --beam 8 desert/4`, i goes from 1 to 2 here
        // and the loop moves on to 3, the level. `a` still names the option afterwards, as it was
        // bound before i moved.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--out") o.out = value();
        else if (a == "--bike") o.search.bike = value();
        else if (a == "--beam") o.search.beam = std::stoi(value());
        else if (a == "--segment") o.search.segmentSeconds = std::stof(value());
        else if (a == "--max-seconds") o.search.maxSeconds = std::stof(value());
        else if (a == "--variants") o.search.variants = std::stoi(value());
        else if (a == "--min-share") o.search.minVariantShare = std::stof(value());
        else if (a == "--tries") o.search.finishesTried = std::stoi(value());
        else if (a == "--lean-cost") o.search.leanPenalty = std::stof(value());
        else if (!a.empty() && a[0] == '-') throw std::invalid_argument("unknown option " + a);
        else levels.push_back(a);
    }
    // The limits are checked after the loop, so an option given twice is judged by its last value.
    if (o.search.segmentSeconds < 0.02f || o.search.segmentSeconds > 5) throw std::invalid_argument("--segment must be 0.02 to 5 s");
    if (o.search.beam < 1 || o.search.beam > 200) throw std::invalid_argument("--beam must be 1 to 200");
    if (o.search.maxSeconds <= 0 || o.search.maxSeconds > 290) throw std::invalid_argument("--max-seconds must be 0 to 290 s");
    if (o.search.variants < 0 || o.search.variants > 500) throw std::invalid_argument("--variants must be 0 to 500");
    // Written as a negated range so that NaN, which std::stof accepts and which fails every
    // comparison, is refused too.
    if (!(o.search.minVariantShare >= 0 && o.search.minVariantShare <= 1)) throw std::invalid_argument("--min-share must be 0 to 1");
    if (o.search.finishesTried < 1 || o.search.finishesTried > 100) throw std::invalid_argument("--tries must be 1 to 100");
    if (!(o.search.leanPenalty >= 0 && o.search.leanPenalty <= 10)) throw std::invalid_argument("--lean-cost must be 0 to 10 m");
    return o;
}

// Every environment level shipped, in play order.
std::vector<std::string> environmentLevels() {
    std::vector<std::string> levels;
    // Counting stops at the first number with no file, so levels must be numbered from 1 without
    // gaps: with 1, 2 and 4 present, 4 is not listed.
    for (const char* folder : {"desert", "snow", "ship"})
        for (int n = 1; std::filesystem::exists(scenes::assetsDir() + "/levels/" + folder + "/" + std::to_string(n) + ".json"); ++n)
            levels.push_back(std::string(folder) + "/" + std::to_string(n));
    return levels;
}

// Works on its own copy of the options, so setting the level here leaves the caller's settings as
// they were for the next level of a `record-all`. Returns false when the search finds no replay,
// and then writes no file.
bool record(const std::string& level, Options o) {
    o.search.level = level;
    // Without --out, desert/4 is saved as replays/desert/4.replay under the assets folder.
    const std::string out = o.out.empty() ? scenes::assetsDir() + "/replays/" + level + ".replay" : o.out;
    const tools::SearchResult r = tools::searchForFinish(o.search, std::cerr);
    if (!r.replay) {
        std::cerr << level << ": " << r.failure << " (furthest " << r.bestDistance << " m, " << r.ridesSimulated
                  << " stretches ridden)\n";
        return false;
    }
    // A level name carries its folder, which may not exist yet under the replays, so it is made
    // before the save.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    records::saveReplay(out, *r.replay);
    std::cout << level << ": finished in " << r.finishSeconds << " s, " << r.replay->runs.size() << " control changes, "
              << r.ridesSimulated << " stretches ridden, " << tools::variantsText(r) << " -> " << out << "\n";
    return true;
}

}  // namespace

// Exit codes: 0 when all went well, 1 when the command ran but some level failed, 2 for wrong
// usage or an exception.
int main(int argc, char** argv) {
    // The last argument 0 means no overwrite: a value already in the environment stays.
    setenv("FLIPSIDE_AUDIO", "null", 0);  // the tools never play sound
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    try {
        std::vector<std::string> levels;
        // `check` and `version` are handled before the options are parsed, so each word after them
        // is taken as a level name, even one starting with a dash.
        if (args[0] == "check") {
            levels.assign(args.begin() + 1, args.end());
            if (levels.empty()) levels = tools::shippedLevels();
            int problems = 0;
            for (const std::string& level : levels)
                for (const std::string& p : tools::checkLevel(level)) {
                    std::cout << p << "\n";
                    ++problems;
                }
            std::cout << levels.size() << " levels checked, " << problems << " problems\n";
            return problems ? 1 : 0;
        }
        if (args[0] == "version") {
            levels.assign(args.begin() + 1, args.end());
            if (levels.empty()) levels = tools::shippedLevels();
            int unreadable = 0;
            for (const std::string& level : levels) {
                const std::string version = records::levelVersionOf(level);
                // Adds 1 for each empty version, which stands for a level that could not be read.
                unreadable += version.empty();
                std::cout << level << " " << (version.empty() ? "(cannot be read)" : version) << "\n";
            }
            return unreadable ? 1 : 0;
        }
        // Starts at 1 to skip the command itself. A bad option is therefore reported before an
        // unknown command is.
        const Options o = parseOptions(args, 1, levels);
        // Takes exactly one level; with none or several, control falls through to the throw at the
        // end.
        if (args[0] == "record" && levels.size() == 1) return record(levels[0], o) ? 0 : 1;
        // --out is refused here, since one file name cannot serve several replays.
        if (args[0] == "restamp" && o.out.empty()) {
            if (levels.empty()) levels = tools::shippedReplayLevels();
            std::vector<tools::RestampResult> results;
            for (const std::string& level : levels) {
                results.push_back(tools::restampReplay(level, o.search, std::cerr));
                const tools::RestampResult& r = results.back();
                std::cerr << level << ": " << r.action << "\n";
            }
            std::cout << tools::restampTable(results);
            // Looked at only after every level has been handled and the table printed, so one
            // failure does not hide the other results.
            for (const tools::RestampResult& r : results)
                if (!r.written) return 1;
            return 0;
        }
        if (args[0] == "record-all" && levels.empty() && o.out.empty()) {
            int failed = 0;
            // A level whose search fails is counted and the loop goes on, but an exception ends
            // the whole run.
            for (const std::string& level : environmentLevels()) failed += !record(level, o);
            return failed ? 1 : 0;
        }
        // Also reached by a known command whose levels or options do not fit it.
        throw std::invalid_argument("unknown command");
    } catch (const std::exception& e) {
        std::cerr << "flipside-levels: " << e.what() << "\n" << kUsage;
        return 2;
    }
}
