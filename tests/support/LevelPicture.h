#pragma once
// A picture of a level as the real binary draws it after `frames` frames (fixed frame time),
// with no consent form and no test advert over it; returns the PNG's path in `dir`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

inline std::string renderLevelPicture(const TempDir& dir, const std::string& level, int frames) {
    std::string name = level;
    std::replace(name.begin(), name.end(), '/', '-');
    const std::string png = (dir / (name + ".png")).string();
    const std::string log = (dir / (name + ".log")).string();
    const std::string command = "FLIPSIDE_CONSENT_REQUIRED=0 FLIPSIDE_TEST_ADS=off " + std::string(FLIPSIDE_BINARY) +
                                " --screenshot " + png + " --frames " + std::to_string(frames) + " --level " + level +
                                " --data-dir " + (dir / name).string() + " > " + log + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << readFile(log);
    return png;
}
