#include "app/GameLauncher.h"

#include <SDL.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "app/BikeTrace.h"
#include "app/LaunchTimes.h"
#include "app/OptionParser.h"
#include "app/UiScript.h"
#include "app/WindowedGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "records/RideEnd.h"
#include "records/RideInputScript.h"
#include "menu/MainmenuController.h"
#include "profile/GameSettings.h"
#include "records/RideRecords.h"
#include "profile/PictureQualitySetting.h"
#include "profile/SaveWarning.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/art/SynthClips.h"
#include "scenes/builders/GameScenes.h"
#include "scenes/readers/AssetFile.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestAdSource.h"

int launchGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    WindowedOptions window;
    window.frames = 120;
    scenes::GameSceneOptions scenesOptions;
    scenes::GameplayOptions& ride = scenesOptions.gameplay;
    std::string dataDir;
    std::string script;
    std::string uiScriptPath;
    std::string bikeNamed;
    std::string tracePath;
    OptionParser options(" (see flipside --help)");
    options.value("--data-dir", dataDir)
        .value("--level", ride.level)
        .value("--bike", [&](const std::string& v) { ride.bike = bikeNamed = v; })
        .value("--screenshot", window.screenshotPath)
        .value("--frames", [&](const std::string& v) { window.frames = std::stoi(v); })
        .flag("--fullscreen", window.fullscreen)
        .flag("--gles", window.gles)
        .flag("--frame-stats", window.frameStats)
        .value("--input", script)
        .value("--fps",
               [&](const std::string& v) {
                   const float fps = std::stof(v);
                   if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("--fps must be 1 to 1000 frames a second");
                   window.frameSeconds = 1.0f / fps;
               })
        .value("--trace", tracePath)
        .value("--script", uiScriptPath)
        .value("--feed-url", scenesOptions.feedUrl);
    try {
        options.parse(args);
    } catch (const std::exception& e) {
        err << "flipside: " << e.what() << "\n";
        return 2;
    }
    std::vector<records::InputSegment> replay;
    try {
        replay = records::parseInputScript(script);
    } catch (const std::exception& e) {
        err << "flipside: " << e.what() << "\n";
        return 2;
    }
    std::vector<UiScriptStep> uiSteps;
    if (!uiScriptPath.empty()) {
        if (!window.screenshotPath.empty()) {
            err << "flipside: --script and --screenshot do not go together (the script has its own screenshot)\n";
            return 2;
        }
        std::string text;
        if (uiScriptPath == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            std::ifstream in(uiScriptPath);
            if (!in) {
                err << "flipside: cannot read the script " << uiScriptPath << "\n";
                return 1;
            }
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        try {
            uiSteps = parseUiScript(text);
        } catch (const std::exception& e) {  // a script that cannot run, like a step that cannot be done
            err << "flipside: " << e.what() << "\n";
            return 1;
        }
    }
    // From the menu the race builds the bike selected in the store; --level rides the test bike
    // unless --bike names another.
    if (ride.level.empty() && bikeNamed.empty()) ride.bike.clear();
    if (window.frames < 1) {
        err << "flipside: --frames must be at least 1\n";
        return 2;
    }
    engine::Prefs::Scope profile(engine::openProfileStore(dataDir));
    sdk::useDataDir(dataDir);  // analytics and the device id live beside the profile
    // The player's rides (last and best runs, ghosts) too.
    if (!sdk::dataDir().empty()) records::RideRecords::folder = sdk::dataDir() / "rides";
    sdk::useTestAdverts();     // after the data folder: its ad-settings.json is read
    engine::Engine engine;
    // The sound device opens on a worker once the window is up (runWindowed); the clips are
    // made on another as soon as it plays, never when there is no device.
    engine::Audio::system().deferOpening();
    const auto clips = scenes::SynthClips::all();
    engine::Audio::system().makeAheadWhenAudible({clips.begin(), clips.end()});
    PictureQualitySetting::apply();
    GameSettings::apply();  // volumes, stick dead zone, key bindings
    window.fullscreen = window.fullscreen || GameSettings::fullscreen();
    window.vsync = GameSettings::vsync();
    // In the background the game goes quiet (a ride also pauses itself, race/RacePauseKeys).
    engine.subsystem<engine::InputSystem>().onFocusChanged([](bool focused) {
        engine::Audio::system().setBackgroundMuted(!focused && GameSettings::pauseOnFocusLoss());
    });
    // The first scene is built before a window opens, so a bad level or bike file is a clear
    // message, not a blank window.
    scenes::registerGameScenes(scenesOptions);
    // A profile that cannot be saved is told to the player once, in whichever scene it shows.
    SaveWarning::ensure();
    // The game opens at the menu; --level skips it and rides that level.
    engine::SceneManager::loadScene(ride.level.empty() ? "MainMenu" : "Gameplay");
    MainmenuController::quitApplication = [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    try {
        engine.tick(0);
        launch_times::mark("first scene built");
    } catch (const std::exception& e) {
        err << "flipside: " << e.what() << "\n";
        return 1;
    }
    // A scripted ride replays over the player's own controls.
    records::ScriptedRideInput replayInput(replay);
    if (!replay.empty()) engine::Input::system().addSource(&replayInput);
    UiScriptRunner runner(std::move(uiSteps));
    if (!uiScriptPath.empty()) window.afterFrame = [&runner, &err] { return runner.afterFrame(err); };
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::trunc);
        if (!trace) {
            err << "flipside: " << tracePath << ": cannot be written\n";
            return 1;
        }
        writeBikeTraceHeader(trace);
        window.onFrame = [&trace] { writeBikeTraceLine(trace, engine::Time::fixedTime()); };
    }
    // The scripted controls let go when the ride ends (the finish, a crash), as a headless ride's
    // do: a bike that crosses the line before its rider touches it still answers the throttle.
    if (!replay.empty()) {
        window.onFrame = [traceFrame = std::move(window.onFrame), &replayInput, released = false]() mutable {
            if (traceFrame) traceFrame();
            if (released || !(records::reachedFinish() || Motorcycle_Controller::crash)) return;
            replayInput.release(engine::Input::system());
            released = true;
        };
    }
    const int code = runWindowed(window);
    MainmenuController::quitApplication = nullptr;
    return code;
}
