#include "app/GameLauncher.h"

#include <stdexcept>

#include "app/WindowedGame.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "scenes/AssetFile.h"
#include "scenes/RideInputScript.h"
#include "scenes/GameScenes.h"
#include "sdk/SdkDataDir.h"

int launchGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    WindowedOptions window;
    window.frames = 120;
    scenes::GameSceneOptions scenesOptions;
    scenes::GameplayOptions& ride = scenesOptions.gameplay;
    std::string dataDir;
    std::string script;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--data-dir") dataDir = value();
            else if (a == "--level") ride.level = value();
            else if (a == "--bike") ride.bike = value();
            else if (a == "--screenshot") window.screenshotPath = value();
            else if (a == "--frames") window.frames = std::stoi(value());
            else if (a == "--fullscreen") window.fullscreen = true;
            else if (a == "--input") script = value();
            else throw std::invalid_argument("unknown option " + a + " (see flipside --help)");
        } catch (const std::exception& e) {
            err << "flipside: " << e.what() << "\n";
            return 2;
        }
    }
    std::vector<scenes::InputSegment> replay;
    try {
        replay = scenes::parseInputScript(script);
    } catch (const std::exception& e) {
        err << "flipside: " << e.what() << "\n";
        return 2;
    }
    if (window.frames < 1) {
        err << "flipside: --frames must be at least 1\n";
        return 2;
    }
    engine::Prefs::Scope profile(engine::openProfileStore(dataDir));
    sdk::useDataDir(dataDir);  // analytics and the device id live beside the profile
    engine::Engine engine;
    // The first scene is built before a window opens, so a bad level or bike file is a clear
    // message, not a blank window.
    scenes::registerGameScenes(scenesOptions);
    engine::SceneManager::loadScene("Gameplay");  // until the menu exists
    try {
        engine.tick(0);
    } catch (const std::exception& e) {
        err << "flipside: " << e.what() << "\n";
        return 1;
    }
    // A scripted ride replays over the player's own controls.
    scenes::ScriptedRideInput replayInput(replay);
    if (!replay.empty()) engine::Input::system().addSource(&replayInput);
    return runWindowed(window);
}
