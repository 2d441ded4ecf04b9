/*
 * Contact enables the Animation on the set object, if it has one.
 */
#include "track/AnimatorOn.h"

#include "engine/anim/Animation.h"

using namespace engine;

void AnimatorOn::onEnter(Collider*) {
    if (auto* animation = animateObj ? animateObj->getComponent<Animation>() : nullptr) animation->setEnabled(true);
}
