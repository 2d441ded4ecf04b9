/*
 * Start hides the listed objects and shows the current one; after that, key presses move the
 * choice by one, stopping at either end of the list.
 */
#include "track/EffectManager.h"

#include "engine/input/InputSystem.h"

using namespace engine;

void EffectManager::Start() {
    // Sized like `effects`, with null for an empty entry, so one index serves both lists.
    vfxs.assign(effects.size(), nullptr);
    for (std::size_t k = 0; k < effects.size(); ++k) {
        if (!effects[k]) continue;
        effects[k]->setActive(false);
        vfxs[k] = effects[k]->getComponent<VisualEffect>();
    }
    if (currentEffect >= 0 && currentEffect < static_cast<int>(effects.size()) && effects[currentEffect])
        effects[currentEffect]->setActive(true);
}

void EffectManager::step(int by) {
    if (VisualEffect* v = vfxs[currentEffect].get()) v->stop();
    if (effects[currentEffect]) effects[currentEffect]->setActive(false);
    currentEffect += by;
    if (effects[currentEffect]) effects[currentEffect]->setActive(true);
    if (VisualEffect* v = vfxs[currentEffect].get()) v->play();
}

void EffectManager::Update() {
    const int count = static_cast<int>(vfxs.size());
    // `step` indexes both lists unchecked, so an empty list or a bad scene-set index must stop
    // here.
    if (currentEffect < 0 || currentEffect >= count) return;
    if (Input::getKeyDown(KeyCode::LeftArrow) && currentEffect - 1 >= 0) step(-1);
    if (Input::getKeyDown(KeyCode::RightArrow) && currentEffect + 1 < count) step(+1);
}
