/*
 * Watches the profile store's problem text every frame and, the first time it is not empty, builds
 * a dialog on a canvas of its own. ensure() makes the one watching object, Update() decides when
 * to act, and show() logs the reason and builds the panel. The dialog is a separate object from
 * the watcher, so closing it leaves the watcher running with shown_ still set.
 */
#include "profile/SaveWarning.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

constexpr int kSortOrder = 2000;  // above the menus and the test adverts
constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kWindow{0.98f, 0.93f, 0.85f, 1};

Ref<SaveWarning>& live() {
    static Ref<SaveWarning> warning;
    return warning;
}

}  // namespace

void SaveWarning::ensure() {
    if (live()) return;
    GameObject* o = GameObject::create("SaveWarning");
    dontDestroyOnLoad(o);
    live() = o->addComponent<SaveWarning>();
}

void SaveWarning::Update() {
    if (shown_) return;
    const std::string& problem = Prefs::saveProblem();
    if (problem.empty()) return;
    // The latch is never cleared, so a problem that persists does not bring the dialog back on the
    // next frame or after OK.
    shown_ = true;
    show(problem);
}

void SaveWarning::show(const std::string& reason) {
    Debug::logWarning(std::string(kTitle) + ": " + reason);
    Canvas* canvas = createCanvas("SaveWarningCanvas", kSortOrder);
    // The canvas is its own object, so it needs this call as well as the watcher, or a scene
    // change would take the dialog away unread.
    dontDestroyOnLoad(canvas->gameObject());
    Image* backdrop = createPanel(canvas, "Backdrop", kBackdrop);
    Image* window = createImage(backdrop, "Window", {0, 0}, {1300, 560}, kWindow);
    Text* title = createText(window, "Title", kTitle, 60, {0, 180}, {1200, 90});
    title->fontStyle = FontStyle::Bold;
    createText(window, "Reason", "Your cash and progress from now on are lost when the game closes.\n" + reason, 34,
               {0, 20}, {1200, 200});
    Button* ok = createButton(window, "SaveWarningOk", "OK", {0, -190}, {360, 100}, 44);
    GameObject* panel = canvas->gameObject();
    ok->onClick.addListener([panel] { destroy(panel); });
    panel_ = panel;
}
