/*
 * Reads a script of UI commands and plays it against the running game. parseUiScript checks the
 * whole text up front, so a malformed line is refused before a step runs, and step() can convert
 * its arguments without checking them again. afterFrame then drives the runner once a frame: it
 * calls step() on the current line and uses phase_ to spread a press and its release over
 * successive frames. A failed step, quit or the end of the list gives an exit code; until then it
 * returns nothing.
 */
#include "app/UiScript.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "menu/MainmenuController.h"
#include "services/AdsManager.h"

using namespace engine;

namespace {

constexpr int kScriptFinger = 90;  // a touch id no mouse or finger of the player uses
const char* const kCommands[] = {"click", "type", "key", "wait", "expect-screen", "expect-scene", "screenshot", "advert", "quit"};

std::string trim(const std::string& s) {
    // "\r" is in the set so that lines ending in CRLF read the same; a line of blanks gives an
    // empty string.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::optional<KeyCode> keyNamed(const std::string& name) {
    static const std::map<std::string, KeyCode> keys = {
        {"Return", KeyCode::Return}, {"Enter", KeyCode::Return},   {"Escape", KeyCode::Escape},
        {"Esc", KeyCode::Escape},    {"Space", KeyCode::Space},    {"Tab", KeyCode::Tab},
        {"Backspace", KeyCode::Backspace}, {"Up", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}};
    if (auto it = keys.find(name); it != keys.end()) return it->second;
    if (name.size() == 1) {
        // Letters ignore case and rely on KeyCode listing A to Z in a row: "c" is A + 2. Digits
        // work likewise: "7" is Alpha0 + 7.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return std::nullopt;
}

bool wholeNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // At most eight digits, so 99999999 is the largest value and std::stoi cannot overflow on it
    // later.
    return s.size() < 9;
}

// The label text of a button: the text of its child "Text", if any.
std::string labelOf(const GameObject* o) {
    Transform* t = o->transform()->find("Text");
    const Text* text = t ? t->gameObject()->getComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

// A transform counts as under itself, so hitting the button's own image or a label inside it both
// pass.
bool isUnder(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// Either `button` is set, or `problem` holds the end of a sentence that begins "button 'NAME'".
struct Found {
    Selectable* button = nullptr;
    std::string problem;
};

// The button (or text field) to click for NAME: an active, interactable one on top at its centre.
Found findButton(const std::string& name) {
    Found out;
    bool any = false;
    // Several objects can share a name or label, so an unusable match is noted and the search goes
    // on; the first usable one wins.
    for (GameObject* o : GameObject::allLoaded(true)) {
        // Buttons, and text fields (a click starts editing them).
        Selectable* b = o->getComponent<Button>();
        if (!b) b = o->getComponent<InputField>();
        if (!b || (o->name() != name && labelOf(o) != name)) continue;
        any = true;
        if (!b->isInteractable()) {
            // Kept only when no earlier reason stands, while a covered match below overwrites it:
            // of a hidden and a covered "Play", the covered one is reported.
            if (out.problem.empty())
                out.problem = !o->activeInHierarchy() ? "is not shown" : (b->interactable ? "is switched off" : "is locked");
            continue;
        }
        UiSystem& ui = Engine::current().subsystem<UiSystem>();
        Graphic* top = ui.raycast(ui.screenCenterOf(b->rectTransform()));
        if (!top || !isUnder(top->transform(), b->transform())) {
            out.problem = "is covered by '" + (top ? top->gameObject()->name() : std::string("nothing")) + "'";
            continue;
        }
        out.button = b;
        return out;
    }
    if (!any) out.problem = "does not exist";
    return out;
}

}  // namespace

std::vector<UiScriptStep> parseUiScript(const std::string& text) {
    std::vector<UiScriptStep> steps;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++line;
        const std::string l = trim(raw);
        if (l.empty() || l[0] == '#') continue;
        const auto space = l.find_first_of(" \t");
        // With no blank in the line, `space` is npos and substr takes it whole as the command;
        // "click Play now" gives "click" and "Play now".
        UiScriptStep s{line, l.substr(0, space), space == std::string::npos ? "" : trim(l.substr(space))};
        auto bad = [&](const std::string& why) {
            return std::invalid_argument("script line " + std::to_string(line) + ": " + why);
        };
        bool known = false;
        for (const char* c : kCommands) known = known || s.command == c;
        if (!known) throw bad("unknown command '" + s.command + "'");
        const bool needsArgument = s.command != "quit";
        if (needsArgument && s.argument.empty()) throw bad(s.command + " needs a value");
        if (!needsArgument && !s.argument.empty()) throw bad("quit takes no value");
        if (s.command == "key" && !keyNamed(s.argument)) throw bad("unknown key '" + s.argument + "'");
        if (s.command == "expect-screen" && !wholeNumber(s.argument)) throw bad("expect-screen needs a screen number");
        if (s.command == "advert" && s.argument != "interstitial" && s.argument != "rewarded")
            throw bad("advert needs interstitial or rewarded");
        if (s.command == "wait") {
            char* end = nullptr;
            const double seconds = std::strtod(s.argument.c_str(), &end);
            // The end check refuses "2s", and the negated comparison refuses NaN as well as
            // negatives; infinity falls to the upper limit.
            if (end == s.argument.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 3600)
                throw bad("wait needs seconds from 0 to 3600");
        }
        steps.push_back(std::move(s));
    }
    if (steps.empty()) throw std::invalid_argument("the script has no commands");
    return steps;
}

std::optional<int> UiScriptRunner::fail(std::ostream& err, const std::string& message) {
    // The message needs next_ still on the failed line; moving it to the end afterwards makes
    // finished() true.
    err << "flipside: script line " << steps_[next_].line << ": " << message << "\n";
    next_ = steps_.size();
    return 1;
}

// A failure returns true with `error` set; false keeps the same step for the next frame, with
// phase_ one higher.
bool UiScriptRunner::step(const UiScriptStep& s, std::string& error) {
    InputSystem& input = Input::system();
    const std::string& a = s.argument;
    if (s.command == "click") {
        // Pressed on one frame, released on the next, given a frame to react.
        if (phase_ == 0) {
            Found f = findButton(a);
            if (!f.button) {
                error = "button '" + a + "' " + f.problem;
                return true;
            }
            input.touchBegin(kScriptFinger, Engine::current().subsystem<UiSystem>().screenCenterOf(f.button->rectTransform()));
            return false;
        }
        if (phase_ == 1) {
            input.touchEnd(kScriptFinger);
            return false;
        }
        // A third frame passes after the press and the release, so the next line runs on the
        // fourth.
        return phase_ >= 2;
    }
    if (s.command == "type") {
        UiSystem& ui = Engine::current().subsystem<UiSystem>();
        if (!ui.focusedInputField()) {
            error = "no text field is being edited (click one first)";
            return true;
        }
        ui.textInput(a);
        return true;
    }
    if (s.command == "key") {
        // Dereferenced without a test, because parseUiScript refuses names that keyNamed does not
        // know.
        const KeyCode k = *keyNamed(a);
        if (phase_ == 0) input.keyDown(k);
        else if (phase_ == 1) input.keyUp(k);
        return phase_ >= 2;
    }
    if (s.command == "wait") {
        // The first call adds nothing, as that frame's time passed before the wait began. At 1/60
        // s a frame, "wait 0.05" ends on the fourth call; the 1e-6 absorbs rounding in the sum.
        if (phase_ > 0) waited_ += Time::unscaledDeltaTime();
        return waited_ + 1e-6 >= std::strtod(a.c_str(), nullptr);
    }
    if (s.command == "expect-screen") {
        const int want = std::stoi(a);
        if (!MainmenuController::Instance) {
            error = "expected menu screen " + a + ", but the menu is not loaded";
            return true;
        }
        const int shown = MainmenuController::Instance->activeScreen();
        if (shown != want) error = "expected menu screen " + a + ", the menu shows " + (shown < 0 ? std::string("none") : std::to_string(shown));
        return true;
    }
    if (s.command == "expect-scene") {
        const std::string shown = SceneManager::getActiveScene().name();
        if (shown != a) error = "expected scene '" + a + "', the game shows '" + shown + "'";
        return true;
    }
    if (s.command == "screenshot") {
        std::string why;
        if (!Engine::current().subsystem<RenderSystem>().saveScreenshot(a, &why)) error = "screenshot not written: " + why;
        return true;
    }
    if (s.command == "advert") {
        // The same request the game makes at its advert breaks, wherever the script is.
        if (!AdsManager::Instance) {
            error = "no ads manager to ask for an advert";
            return true;
        }
        if (a == "interstitial") AdsManager::Instance->Intersitial();
        else AdsManager::Instance->Rewarded([](bool) {});
        return true;
    }
    if (s.command == "quit") {
        // Lifts quitCode_ from -1, which afterFrame takes as the order to stop; lines after quit
        // are not run.
        quitCode_ = 0;
        return true;
    }
    // Reached only by steps that did not come through parseUiScript, whose known commands each
    // have a branch above.
    error = "unknown command '" + s.command + "'";
    return true;
}

std::optional<int> UiScriptRunner::afterFrame(std::ostream& err) {
    // Several instant steps may run in one frame; input steps end the frame's turn.
    while (next_ < steps_.size()) {
        std::string error;
        const bool done = step(steps_[next_], error);
        if (!error.empty()) return fail(err, error);
        if (quitCode_ >= 0) {
            next_ = steps_.size();
            return quitCode_;
        }
        // An unfinished step gives up the frame; phase_ counts the frames it has had so far.
        if (!done) {
            ++phase_;
            return std::nullopt;
        }
        const std::string& c = steps_[next_].command;
        ++next_;
        phase_ = 0;
        waited_ = 0;
        // The game needs a frame to react to these before the next line looks at it; checks,
        // screenshots and adverts go straight on to the next line.
        if (c == "click" || c == "key" || c == "wait" || c == "type") return std::nullopt;
    }
    // Every line done: the script ends the game as quit would.
    return 0;
}
