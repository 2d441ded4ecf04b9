// flipside: the game, and its command-line tools.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/ProfileCommand.h"
#include "app/RideCommand.h"

namespace {

const char* kHelp =
    "Flipside Moto " FLIPSIDE_VERSION " - a motorbike stunt and trial game.\n"
    "\n"
    "usage:\n"
    "  flipside [--data-dir DIR] [--level NAME] [--fullscreen]\n"
    "                      play in a window, from the main menu (mouse, or arrows/Enter/Esc,\n"
    "                      or a gamepad); --level NAME skips the menu and rides that level\n"
    "                      (arrows or WASD ride, R restarts, F11 fullscreen)\n"
    "  flipside --script FILE|- [--data-dir DIR]\n"
    "                      run a UI script, one command a line: click NAME, type TEXT, key KEY,\n"
    "                      wait SECONDS, expect-screen N, expect-scene NAME, screenshot FILE, quit\n"
    "  flipside --screenshot FILE.png [--frames N] [--level NAME] [--input SCRIPT]\n"
    "                      render N frames (default 120), save the last one and exit\n"
    "  --input \"throttle 2; throttle+back 1.5; none 1\"\n"
    "                      replay scripted controls (throttle, brake, back, forward, none)\n"
    "  flipside ride --level NAME --input \"throttle 2; throttle+back 1.5; none 1\" [--data-dir DIR]\n"
    "                      ride headless and print the outcome, cash and experience as one JSON line\n"
    "                      (levels: desert/1, snow/1, ship/1, versus/1, ... and the test/ tracks)\n"
    "  flipside ride --replay FILE | --record FILE\n"
    "                      play a recorded ride back, or also save this ride's controls to FILE\n"
    "  flipside profile list | get KEY | set KEY VALUE [--int|--float|--text] [--data-dir DIR]\n"
    "                      read and edit the player's profile\n"
    "  --frame-stats       on exit, print frame-time percentiles (p50, p99, max) and the split\n"
    "                      into game, physics, render submit and swap\n"
    "  flipside --version | --help\n"
    "\n"
    "The profile lives in $FLIPSIDE_DATA_DIR, else $XDG_DATA_HOME/flipside, else\n"
    "~/.local/share/flipside; --data-dir overrides all of them.\n"
    "The more-games feed is fetched from --feed-url URL, else $FLIPSIDE_FEED_URL; with\n"
    "neither set there is none.\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "profile") {
        return runProfileCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "ride") {
        return runRideCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    for (const std::string& a : args) {
        if (a == "--version") {
            std::printf("flipside %s\n", FLIPSIDE_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    return launchGame(args, std::cout, std::cerr);
}
