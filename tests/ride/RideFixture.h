#pragma once
// A headless ride: a fresh engine, an in-memory profile, quiet log, no analytics left over.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "sdk/Analytics.h"

class RideFixture : public ::testing::Test {
protected:
    RideFixture() : profile_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        sdk::Analytics::clearSentEvents();
    }

    harness::RideReport ride(const std::string& level, const std::string& input) {
        harness::RideOptions options;
        options.scene.level = level;
        options.input = records::parseInputScript(input);
        return harness::runRide(options);
    }

    // A ride of `bike` that ends a tenth of a second after a crash or the finish, for tests that
    // watch it step by step through `afterFrame`.
    static harness::RideOptions shortRide(const std::string& bike, const std::string& level, const std::string& input) {
        harness::RideOptions options;
        options.scene.level = level;
        options.scene.bike = bike;
        options.input = records::parseInputScript(input);
        options.afterCrashSeconds = 0.1f;
        options.afterFinishSeconds = 0.1f;
        return options;
    }

    engine::Prefs::Scope profile_;
    engine::Engine engine_;
};
