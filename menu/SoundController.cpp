/*
 * The first music object claims `live` in Awake and is kept across scene loads from Start on; a
 * later one finds `live` taken and destroys itself.
 */
#include "menu/SoundController.h"

#include "engine/core/ClassState.h"
#include "engine/core/GameObject.h"

engine::Ref<SoundController> SoundController::live;
static const engine::ClassSlot liveSlot("SoundController::live", SoundController::live);

void SoundController::Awake() {
    if (live && live.get() != this) {
        // Silenced at once, removed at the end of the frame.
        gameObject()->setActive(false);
        engine::destroy(gameObject());
        return;
    }
    live = this;
}

void SoundController::Start() { engine::dontDestroyOnLoad(gameObject()); }
