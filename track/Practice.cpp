/*
 * Counts up once per Update while the flag is set; the first value logged is 2, since i starts at
 * 1.
 */
#include "track/Practice.h"

#include "engine/core/Debug.h"
#include "track/TrackVolume.h"

void Practice::Update() {
    if (!isCLicking) return;
    i = i + 1;
    engine::Debug::log("value of i " + track::logNumber(i));
}

void Practice::ResetValue() {
    i = 1;
    isCLicking = false;
    engine::Debug::log("value of i " + track::logNumber(i));
}
