#include "track/ActiveDeActive.h"

using namespace engine;

void ActiveDeActive::onEnter(Collider*) { invoke("ActiveDeActiveP", kDelay, [this] { ActiveDeActiveP(); }); }

void ActiveDeActive::ActiveDeActiveP() {
    if (active) active->setActive(true);
    if (deActive) deActive->setActive(false);
}
