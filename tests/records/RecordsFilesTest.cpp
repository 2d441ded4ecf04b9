// The files a ride leaves: ghosts read back as written and blend between samples, malformed
// ones are refused naming the line; replays name the fitted parts; a crash reads as words.
#include <gtest/gtest.h>

#include <stdexcept>

#include "records/CrashCause.h"
#include "records/GhostTrack.h"
#include "records/ReplayFile.h"

using namespace records;

namespace {

// Two bodies as {x, y, angle}, sampled ten steps apart. Body 0 turns from 350 to 10 so that
// blending has to cross 0, and body 1 moves from x 2 to x 4 so that the two clamped ends can be
// told apart.
GhostTrack twoSamples() {
    GhostTrack g;
    g.level = "snow/2";
    g.levelVersion = "0123456789abcdef";
    g.bodies = 2;
    g.samples.push_back({0, {{0, 1, 350}, {2, 3, 0}}});
    g.samples.push_back({10, {{1, 2, 10}, {4, 3, 90}}});
    return g;
}

TEST(RecordsFiles, AGhostReadsBackAndBlendsBetweenItsSamples) {
    const GhostTrack back = parseGhost("g.ghost", formatGhost(twoSamples()));
    ASSERT_EQ(back.samples.size(), 2u);
    EXPECT_EQ(back.level, "snow/2");
    EXPECT_EQ(back.levelVersion, "0123456789abcdef");
    EXPECT_EQ(back.samples[1].step, 10);
    // Step 5 is halfway from step 0 to step 10, so plain values come out as means: x (0 + 1) / 2 =
    // 0.5, y (1 + 2) / 2 = 1.5, and body 1's angle (0 + 90) / 2 = 45.
    const std::vector<GhostPose> mid = back.posesAt(5);
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_FLOAT_EQ(mid[0].x, 0.5f);
    EXPECT_FLOAT_EQ(mid[0].y, 1.5f);
    // The remainder folds the angle into -180 to 180, so 0, 360 or a hair below 360 all pass,
    // while a plain mean of 350 and 10 would leave 180 and fail.
    EXPECT_NEAR(std::remainder(mid[0].angle, 360.0f), 0, 1e-3) << "350 to 10 degrees turns through 0, not 180";
    EXPECT_FLOAT_EQ(mid[1].angle, 45);
    EXPECT_FLOAT_EQ(back.posesAt(-3)[1].x, 2) << "before the first sample: the first";
    EXPECT_FLOAT_EQ(back.posesAt(99)[1].x, 4) << "after the last: the last";
}

TEST(RecordsFiles, MalformedGhostsAreRefusedNamingTheLine) {
    // Each text is a whole ghost file and expected is a part of the message, with the line number
    // where one line is to blame. A missing level has no such line, so that case gives none.
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"not a ghost", "hello\n", "g.ghost:1: not a ghost"},
        {"no level", "flipside-ghost 1\nbodies 1\n0 1 2 3\n", "no level line"},
        {"a level that leaves its folder", "flipside-ghost 1\nlevel ../x\n", "g.ghost:2: '../x' is not a level name"},
        {"sample before bodies", "flipside-ghost 1\nlevel snow/1\n0 1 2 3\n", "g.ghost:3: a sample before"},
        {"too few numbers", "flipside-ghost 1\nlevel snow/1\nbodies 2\n0 1 2 3\n", "g.ghost:4: a sample holds x, y"},
        {"too many numbers", "flipside-ghost 1\nlevel snow/1\nbodies 1\n0 1 2 3 4\n", "g.ghost:4: more numbers"},
        {"not a number", "flipside-ghost 1\nlevel snow/1\nbodies 1\n0 1 nan 3\n", "g.ghost:4: a sample holds"},
        {"out of order", "flipside-ghost 1\nlevel snow/1\nbodies 1\n5 1 2 3\n5 1 2 3\n", "g.ghost:5: samples must come in step order"},
        {"too many bodies", "flipside-ghost 1\nlevel snow/1\nbodies 65\n", "g.ghost:3: bodies must be 1 to 64"},
        {"past the longest ride", "flipside-ghost 1\nlevel snow/1\nbodies 1\n9999999 1 2 3\n", "g.ghost:4: the ride runs past"},
    };
    for (const Case& c : cases) {
        // Stays empty when the parser accepts the text, and then the search below finds nothing,
        // so a wrongly accepted file fails its case just as a wrong message does.
        std::string error;
        try {
            parseGhost("g.ghost", c.text);
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_THROW(parseGhost("g.ghost", std::string(kMaxGhostBytes + 1, ' ')), std::invalid_argument);
}

TEST(RecordsFiles, AReplayNamesTheFittedPartsItWasRiddenWith) {
    Replay r;
    r.level = "desert/2";
    r.bike = "cub";
    // 1.1000001f is the next float after 1.1f, so a writer that shortened it to 1.1 would bring
    // back a different factor.
    r.parts = {{"drive.speed", 1.15f}, {"wheels.rearFriction", 1.1000001f}};
    r.append({true, false, false, false, 0});
    const std::string text = formatReplay(r);
    // The newline right after 1.15 makes the short form count: the float is really about
    // 1.14999998, and those digits would not match.
    EXPECT_NE(text.find("part drive.speed 1.15\n"), std::string::npos) << text;
    const Replay back = parseReplay("r.replay", text);
    ASSERT_EQ(back.parts.size(), 2u);
    EXPECT_EQ(back.parts[0].first, "drive.speed");
    EXPECT_EQ(back.parts[0].second, 1.15f);
    // Compared exactly, because EXPECT_FLOAT_EQ allows a few neighbouring floats and would let
    // 1.1f through.
    EXPECT_EQ(back.parts[1].second, 1.1000001f) << "a factor reads back as the very same float";
    for (const char* bad : {"part drive.speed -1", "part drive.speed", "part ../x 1.1", "part drive.speed 1.1 2"}) {
        std::string error;
        try {
            parseReplay("r.replay", std::string("flipside-replay 2\nlevel desert/1\n") + bad + "\n");
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("r.replay:3: expected a part"), std::string::npos) << bad << ": " << error;
    }
}

TEST(RecordsFiles, ACrashReadsAsWhatHitWhat) {
    // A contact reads as a body part, "trigger hit", then the thing hit. A number at the end is
    // dropped, a name of several words is kept whole, and text without a body part or the expected
    // wording gives an empty string.
    struct Case {
        const char* contact;
        const char* text;
    } cases[] = {
        {"head trigger hit ground 3", "Head hit the ground"},
        {"upperArmLeft trigger hit container 12", "Left upper arm hit the container"},
        {"lowerLegRight trigger hit falling rock", "Right lower leg hit the falling rock"},
        {"torso trigger hit ground", "Torso hit the ground"},
        {"nothing to read", ""},
        {" hit ground", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(crashCauseText(c.contact), c.text) << c.contact;
}

}  // namespace
