#pragma once
// UI automation for tests: a small script run inside the real game, one command a line.
//
//   click NAME          press a button (or a text field) by its object name or its label text
//   type TEXT           type into the text field being edited
//   key KEY             press and release a key (Return, Escape, Space, Tab, Backspace,
//                       Up, Down, Left, Right, a letter or a digit)
//   wait SECONDS        let the game run (game time at 60 frames a second)
//   expect-screen N     the menu shows screen N (its screen list's index)
//   expect-scene NAME   the loaded scene is NAME ("MainMenu", "Gameplay")
//   screenshot FILE     save the frame as PNG
//   advert KIND         ask the ads manager for an advert as the game does (interstitial,
//                       rewarded); what shows depends on the advert settings
//   quit                end the game with exit code 0
//
// Blank lines and lines starting with # are skipped. A command that cannot be done (a
// button that does not exist, is hidden, locked or covered; an expectation not met) stops
// the game with a message naming the line and exit code 1. Without quit, the game goes on
// after the last line.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct UiScriptStep {
    int line = 0;
    std::string command;
    std::string argument;
};

// Throws std::invalid_argument ("script line 3: unknown command 'clik'") for a malformed line.
std::vector<UiScriptStep> parseUiScript(const std::string& text);

class UiScriptRunner {
public:
    explicit UiScriptRunner(std::vector<UiScriptStep> steps) : steps_(std::move(steps)) {}

    // Called once after every frame has been drawn (before it is shown). Returns the exit
    // code when the script ends the game, nothing while it goes on.
    std::optional<int> afterFrame(std::ostream& err);
    bool finished() const { return next_ >= steps_.size(); }

private:
    std::optional<int> fail(std::ostream& err, const std::string& message);
    // Runs the current step for this frame; true when it is complete.
    bool step(const UiScriptStep& s, std::string& error);

    std::vector<UiScriptStep> steps_;
    std::size_t next_ = 0;
    int phase_ = 0;        // frames spent in the current step
    double waited_ = 0;    // seconds, for wait
    int quitCode_ = -1;
};
