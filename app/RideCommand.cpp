/*
 * Turns the command line into ride options, runs one ride without a window and writes its report
 * as JSON to `out`; complaints go to `err`. The words are parsed first, then the input script or
 * replay is read, and only then is the profile opened and the ride run. Bad arguments return 2, a
 * ride or profile that fails returns 1, and 0 follows the JSON line.
 */
#include "app/RideCommand.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/BikeTrace.h"
#include "app/OptionParser.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "records/ReplayFile.h"
#include "harness/RideRunner.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/readers/AssetFile.h"
#include "sdk/SdkDataDir.h"

int runRideCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    harness::RideOptions options;
    std::string dataDir;
    std::string script;
    std::string replayPath, recordPath, tracePath;
    bool verbose = false;
    // Set by --level alone, so a replay's level is compared only with one the user typed, not with
    // whatever options.scene.level started as.
    bool levelGiven = false;
    OptionParser parser;
    parser
        .value("--level",
               [&](const std::string& v) {
                   options.scene.level = v;
                   levelGiven = true;
               })
        .value("--bike", options.scene.bike)
        .value("--input", script)
        .value("--data-dir", dataDir)
        .value("--replay", replayPath)
        .value("--record", recordPath)
        .flag("--verbose", verbose)
        .value("--trace", tracePath)
        .value("--fps", [&](const std::string& v) {
            const float fps = std::stof(v);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too; 50 gives frames of 0.02 s.
            if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("--fps must be 1 to 1000 frames a second");
            options.frameSeconds = 1.0f / fps;
        });
    // Catches what std::stof throws for --fps as well as the parser's own errors, so both end in
    // the usage text.
    try {
        parser.parse(args);
    } catch (const std::exception& e) {
        err << "flipside ride: " << e.what() << "\n"
            << "usage: flipside ride --level NAME (--input \"throttle 2; throttle+back 1.5; none 1\" | --replay FILE)"
               " [--record FILE] [--bike NAME] [--fps N] [--trace FILE] [--data-dir DIR]\n";
        return 2;
    }
    try {
        options.input = records::parseInputScript(script);
        if (!replayPath.empty()) {
            // Thrown here to share the catch below and its exit status 2.
            if (!script.empty()) throw std::invalid_argument("--input and --replay cannot be used together");
            options.replay = records::loadReplay(replayPath);
            // A level named on the command line must be the one the replay was ridden on.
            if (levelGiven && options.scene.level != options.replay->level)
                throw std::invalid_argument("the replay was recorded on " + options.replay->level + ", not " +
                                            options.scene.level);
        }
    } catch (const std::invalid_argument& e) {
        err << "flipside ride: " << e.what() << "\n";
        return 2;
    }
    // The last argument, 0, leaves a FLIPSIDE_AUDIO already in the environment as it is.
    setenv("FLIPSIDE_AUDIO", "null", 0);  // a headless ride never opens a sound device
    // Opened before the log goes quiet, and refused when it cannot keep the ride's result: a
    // ride that reports cash it did not save would be lying.
    engine::Debug::setEcho(false);
    // Declared outside the try block, so it is destroyed after the engine made inside it.
    engine::Prefs::Scope profile(engine::openProfileStore(dataDir));
    if (const std::string& problem = engine::Prefs::saveProblem(); !problem.empty()) {
        err << "flipside ride: progress cannot be saved: " << problem << "\n";
        return 1;
    }
    engine::Debug::setEcho(verbose);
    sdk::useDataDir(dataDir);  // the ride's analytics land in the data folder
    try {
        engine::Engine engine;
        records::Replay recorded;
        if (!recordPath.empty()) options.record = &recorded;
        std::ofstream trace;
        if (!tracePath.empty()) {
            trace.open(tracePath, std::ios::trunc);
            if (!trace) throw std::runtime_error(tracePath + ": cannot be written");
            writeBikeTraceHeader(trace);
            options.afterFrame = [&trace](long long steps) {
                // Time comes from the step count: 150 steps of 0.02 s write 3 in the first column.
                writeBikeTraceLine(trace, static_cast<double>(steps) * engine::Time::fixedDeltaTime());
            };
        }
        const harness::RideReport report = harness::runRide(options);
        // Saved before the checks below, so a ride that broke down still leaves its recording.
        if (!recordPath.empty()) records::saveReplay(recordPath, recorded);
        // This message and the next are warnings: neither changes the exit status.
        if (report.levelChanged)
            err << "flipside ride: the replay was ridden on another version of " << options.replay->level
                << "; it may not play as it was ridden\n";
        // A negative step means no divergence was reported; step 250 of 0.02 s is shown as 5 s.
        if (report.divergedAtStep >= 0)
            err << "flipside ride: the ride left its recording at step " << report.divergedAtStep << " ("
                << static_cast<float>(report.divergedAtStep) * options.replay->step << " s)\n";
        if (report.sawNaN) {
            err << "flipside ride: the ride's physics broke down (a body's position stopped being a number)\n";
            return 1;
        }
        // The flush comes first so that a failed write shows up in saveProblem() before the result
        // is printed.
        engine::Prefs::store().flush();
        if (const std::string& problem = engine::Prefs::saveProblem(); !problem.empty()) {
            err << "flipside ride: the ride's progress was not saved: " << problem << "\n";
            return 1;
        }
        out << report.toJson() << "\n";
    } catch (const scenes::AssetError& e) {
        err << "flipside ride: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "flipside ride: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
