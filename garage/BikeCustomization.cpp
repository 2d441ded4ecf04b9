/*
 * Awake stores the component in the shared instance, replacing the one before it.
 */
#include "garage/BikeCustomization.h"

#include "engine/core/ClassState.h"

static const engine::ClassSlot instanceSlot("BikeCustomization::instance", BikeCustomization::instance);

void BikeCustomization::Awake() { instance = this; }
