/*
 * Turns what a rider's body part touches into the end of a ride, won or crashed, and shows the
 * matching text. OnTriggerEnter() decides the outcome and records its time; Update() then matters
 * only after a win, when it waits for Space or a tap and loads the next scene. All parts share
 * `finish` here and `crash` in Motorcycle_Controller, so the first part to crash makes the others'
 * later contacts do nothing. The bike's controller sees `crash` in its own update and takes the
 * rider off. Start() has to run first, as it clears `finish` and makes the sound sources.
 */
#include "ride/BodyTrigger.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "profile/KeyBindings.h"
#include "race/GameController1.h"
#include "ride/Checkpoint.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

bool BodyTrigger::finish = false;
std::string BodyTrigger::lastCrashCause;
double BodyTrigger::lastEndTime = 0;
static const engine::ClassSlot finishSlot("BodyTrigger::finish", BodyTrigger::finish);
static const engine::ClassSlot lastCrashCauseSlot("BodyTrigger::lastCrashCause", BodyTrigger::lastCrashCause);
static const engine::ClassSlot lastEndTimeSlot("BodyTrigger::lastEndTime", BodyTrigger::lastEndTime);

namespace {
AudioSource* addSource(GameObject* owner, const std::shared_ptr<AudioClip>& clip) {
    auto* source = owner->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setRolloff(AudioRolloff::Linear);
    source->setClip(clip);
    return source;
}

// The crash line names the keys the player has bound ('R' and 'C' unless changed).
std::string withBoundKeys(std::string text) {
    // Both names are three characters long with their quotes, which is the 3 in the replace below.
    // If the restart key's name is T, "PRESS 'R' TO RESTART" becomes "PRESS 'T' TO RESTART". The
    // touch texts hold neither name and come back unchanged.
    const std::pair<const char*, KeyBindings::Action> keys[] = {{"'R'", KeyBindings::Action::Restart},
                                                                {"'C'", KeyBindings::Action::Checkpoint}};
    for (const auto& [shown, action] : keys)
        if (const auto at = text.find(shown); at != std::string::npos)
            text.replace(at, 3, "'" + keyName(KeyBindings::key(action)) + "'");
    return text;
}
}  // namespace

// The controller is looked for on the topmost object above this part; callers must expect null.
Motorcycle_Controller* BodyTrigger::rootController() const {
    return transform()->root()->gameObject()->getComponent<Motorcycle_Controller>();
}

void BodyTrigger::Start() {
    finish = false;
    bonesCrackSC = addSource(gameObject(), bonesCrackSound);
    hitSC = addSource(gameObject(), hitSound);
    oohCrowdSC = addSource(gameObject(), oohCrowdSound);
    // Without a race controller the texts set on the component itself stay in use.
    if (GameController1* race = GameController1::instance.get()) {
        winText = race->wintxt.get();
        crashText = race->crashtxt.get();
    }
    if (winText) winText->setEnabled(false);
    if (crashText) crashText->setEnabled(false);
    if (Transform* parent = transform()->parent()) {
        // A part overlaps the limb it hangs from, and that contact would otherwise be able to
        // count as a crash.
        Physics::ignoreCollision(getComponent<Collider>(), parent->gameObject()->getComponent<Collider>());
    }
}

void BodyTrigger::OnTriggerEnter(Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    Motorcycle_Controller* controller = rootController();

    // The crash test keeps a rider thrown over the line after a crash from winning.
    if (tag == "Finish" && !Motorcycle_Controller::crash) {
        finish = true;
        lastEndTime = Time::fixedTime();
        Motorcycle_Controller::isControllable = false;
        // The controller's FixedUpdate() returns early once isControllable is false, so nothing
        // there releases the wheel again.
        if (controller && controller->rearWheel) controller->rearWheel->setFreezeRotation(true);
        const bool mobile = controller && controller->forMobile;
        std::string text = "CONGRATULATIONS, YOU WON! \n YOUR SCORE IS: " + std::to_string(Motorcycle_Controller::score);
        // Build indices start at 0: with 5 scenes, index 3 still has a next level, while index 4
        // is the last and leads back to scene 0.
        if (SceneManager::getActiveScene().buildIndex() < SceneManager::sceneCountInBuildSettings() - 1) {
            nextLevel = true;
            text += mobile ? "\n\n TAP ON SCREEN FOR NEXT LEVEL" : "\n\n PRESS SPACE FOR NEXT LEVEL";
        } else {
            nextLevel = false;
            text += mobile ? "\n\n TAP ON SCREEN TO PLAY FIRST LEVEL" : "\n\n PRESS SPACE TO PLAY FIRST LEVEL";
        }
        if (winText) {
            winText->setEnabled(true);
            winText->text = text;
        }
        return;
    }
    if (tag == "Checkpoint") return;
    if (Motorcycle_Controller::crash) return;

    Motorcycle_Controller::crash = true;
    // A crash after the finish keeps the time of the win. It still sets the cause and plays the
    // crowd sound, but the return below leaves the winning text alone.
    if (!finish) lastEndTime = Time::fixedTime();
    lastCrashCause = name() + " hit " + other->gameObject()->name();
    Debug::log("crash: " + lastCrashCause);
    if (oohCrowdSC) oohCrowdSC->play();
    if (finish) return;

    const bool mobile = controller && controller->forMobile;
    // `lastPoint` is empty until a checkpoint has been reached, so the text offers a return only
    // when there is somewhere to go.
    const bool checkpoint = static_cast<bool>(Checkpoint::lastPoint);
    const char* text = mobile ? (checkpoint ? "TAP ON SCREEN TO GO TO LAST CHECKPOINT \n TAP ON SCREEN WITH 2 FINGERS TO RESTART"
                                            : "TAP ON SCREEN WITH 2 FINGERS TO RESTART")
                              : (checkpoint ? "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART"
                                            : "PRESS 'R' TO RESTART");
    if (crashText) {
        crashText->setEnabled(true);
        crashText->text = withBoundKeys(text);
    }
}

void BodyTrigger::Update() {
    if (!finish) return;
    // A tap on a button of the race screen (the finish panels' CONTINUE, HOME, NEXT…) belongs to
    // that button, not to "tap on screen for next level".
    bool tap = CrossPlatformInput::touchCount() >= 1 && CrossPlatformInput::getTouch(0).phase == TouchPhase::Began;
    if (tap) {
        UiSystem* ui = Engine::current().findSubsystem<UiSystem>();
        if (ui && ui->isPointerOverUi(CrossPlatformInput::getTouch(0).position)) tap = false;
    }
    if (Input::getKeyDown(KeyCode::Space) || tap) {
        // `nextLevel` was settled at the finish contact. The score is cleared only now, after the
        // winning text has shown it.
        SceneManager::loadScene(nextLevel ? SceneManager::getActiveScene().buildIndex() + 1 : 0);
        Motorcycle_Controller::score = 0;
    }
}
