// flipside: the game, and its command-line tools.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/ProfileCommand.h"
#include "app/RideCommand.h"

namespace {

// Every option the binary takes is listed here; the man page is made from this text
// (desktop/make-manpage: sections end in ":", options are indented by two spaces).
const char* kHelp =
    "Flipside Moto " FLIPSIDE_VERSION " - a motorbike stunt and trial game.\n"
    "\n"
    "usage:\n"
    "  flipside [OPTION...]\n"
    "                      play in a window, from the main menu (mouse, or arrows/Enter/Esc, or a\n"
    "                      gamepad; arrows or WASD ride, R restarts after a crash, F11 fullscreen)\n"
    "  flipside ride --level NAME (--input CONTROLS | --replay FILE) [OPTION...]\n"
    "                      ride headless and print the outcome, cash and experience as one JSON line\n"
    "  flipside profile list | get KEY | set KEY VALUE [OPTION...]\n"
    "                      read and edit the player's profile\n"
    "  flipside --version | --help | -h\n"
    "                      print the version, or this help\n"
    "\n"
    "options of the game window:\n"
    "  --level NAME        skip the menu and ride that level: desert/1, snow/1, ship/1, versus/1,\n"
    "                      ... and the test/ tracks\n"
    "  --bike NAME         ride that bike (a file of the assets' bikes/ folder, such as trial or\n"
    "                      raptor); without it --level rides the test bike, and races from the\n"
    "                      menu the bike selected in the store\n"
    "  --data-dir DIR      keep the player's profile in DIR\n"
    "  --fullscreen        start in fullscreen (F11 toggles it)\n"
    "  --gles              draw through OpenGL ES 3.0 (through EGL), as phones do, instead of\n"
    "                      OpenGL 3.3\n"
    "  --feed-url URL      fetch the \"our other games\" list from URL\n"
    "  --input CONTROLS    replay scripted controls over the player's own, for example\n"
    "                      \"throttle 2; throttle+back 1.5; none 1\" (throttle, brake, back, forward,\n"
    "                      none, each held for the seconds given)\n"
    "  --fps N             every frame advances the game 1/N s (1 to 1000) instead of 1/60 s, or\n"
    "                      of the real time between frames when playing\n"
    "  --trace FILE        write the bike's position, speed and angle after every frame to FILE\n"
    "  --script FILE|-     run a UI script (- reads standard input), one command a line:\n"
    "                      click NAME, type TEXT, key KEY, wait SECONDS, expect-screen N,\n"
    "                      expect-scene NAME, screenshot FILE, advert interstitial|rewarded,\n"
    "                      quit\n"
    "  --screenshot FILE.png\n"
    "                      render a number of frames, save the last one and exit\n"
    "  --frames N          the frames rendered for --screenshot (default 120)\n"
    "  --frame-stats       on exit, print the start-up times, frame-time percentiles (p50, p99,\n"
    "                      max) and the split into game, physics, render submit and swap\n"
    "\n"
    "options of ride:\n"
    "  --level NAME        the level to ride (the same names as above)\n"
    "  --input CONTROLS    the controls to ride with, as above\n"
    "  --replay FILE       play a recorded ride back (it names its level)\n"
    "  --record FILE       also save this ride's controls to FILE\n"
    "  --bike NAME         ride that bike instead of the test bike\n"
    "  --fps N             simulate N frames a second, 1 to 1000 (default: one fixed step a frame;\n"
    "                      a ride is the same at any rate)\n"
    "  --trace FILE        write the bike's position, speed and angle after every frame to FILE\n"
    "  --verbose           print the game's log while riding\n"
    "  --data-dir DIR      count the ride into the profile in DIR\n"
    "\n"
    "options of profile:\n"
    "  --int | --float | --text\n"
    "                      the type to store VALUE as (without one: an int if it reads as a 32-bit\n"
    "                      integer, else a float if it reads as a number, else text)\n"
    "  --data-dir DIR      the profile in DIR\n"
    "  --                  what follows is a KEY or VALUE even when it starts with --\n"
    "\n"
    "files and environment:\n"
    "The profile lives in $FLIPSIDE_DATA_DIR, else $XDG_DATA_HOME/flipside, else\n"
    "~/.local/share/flipside; --data-dir overrides all of them. The player's rides (the last\n"
    "and the best run of each level, and its ghost) are kept in rides/ there; flipside ride\n"
    "--replay plays them.\n"
    "The game's assets are read from $FLIPSIDE_ASSETS, else from share/flipside beside the\n"
    "installed binary (../share/flipside), else from the source tree it was built from.\n"
    "The more-games feed is fetched from --feed-url URL, else $FLIPSIDE_FEED_URL; with\n"
    "neither set there is none.\n";

}  // namespace

// Picks a tool or the game from the first argument and returns that call's result as the exit
// status. The order matters: profile and ride are tested before the scan for --version and --help,
// so "flipside ride --help" goes to the ride command and does not print the text above.
int main(int argc, char** argv) {
    // Leaves out the program's own name, so args[0] is the first word typed after it: "flipside
    // ride --level snow/1" gives ride, --level and snow/1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The check for an empty list has to come first, as args[0] may not be read without an
    // element. Only the first position counts: in "flipside --fullscreen profile" the word profile
    // is passed on to launchGame like any other argument.
    if (!args.empty() && args[0] == "profile") {
        // The braces make a new list without the command's name: "flipside profile set KEY 5"
        // hands over set, KEY and 5. For a bare "flipside profile", begin() + 1 equals end(), so
        // the command gets an empty list and has to deal with that itself.
        return runProfileCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "ride") {
        return runRideCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    // Goes through all the arguments before anything is launched, so these flags work in any
    // position: "--fullscreen --version" prints the version and opens no window. The first match
    // wins, so "--help --version" prints the help. Words are compared whole, which means
    // "--version=1" matches nothing here and travels on to launchGame.
    for (const std::string& a : args) {
        if (a == "--version") {
            // FLIPSIDE_VERSION must expand to a string literal: kHelp joins it to the literals
            // around it, and here it is the argument for %s.
            std::printf("flipside %s\n", FLIPSIDE_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            // Written with fputs, so a percent sign added to the help needs no escaping. No
            // newline is added either; the text has to end with its own.
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    // Reached with the full list, or with an empty one when no argument was given. Nothing above
    // rejects an unknown word, so a mistyped option arrives here unchanged and its handling is up
    // to launchGame.
    return launchGame(args, std::cout, std::cerr);
}
