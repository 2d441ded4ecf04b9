// The headless runner keeps the ads manager for the whole ride, so its analytics events land
// in the data folder's log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "tests/support/TempDir.h"

// Runs the game's binary as a separate process on a ride that ends in a crash, and then reads the
// log it left in a temporary data folder. The opening lines must be the analytics setup in its
// fixed order, followed by one event for the failed level.
TEST(AdsManagerRide, AFailedRideLeavesItsEventInTheDataFolder) {
    TempDir dir;
    const std::string command = std::string(FLIPSIDE_BINARY) + " ride --level test/wall --input 'throttle 8' --data-dir " +
                                dir.str() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. The crash is part of the ride, so the
    // program itself must still end with 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::ifstream in(dir / "analytics.jsonl");
    ASSERT_TRUE(in) << "the ride wrote an analytics log";
    std::vector<std::string> types, events;
    std::string userId;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        types.push_back(j["type"]);
        if (j["type"] == "event") events.push_back(j["name"]);
        if (j["type"] == "user_id") userId = j["value"];
    }
    ASSERT_GE(types.size(), 4u);
    // The size check above keeps begin() + 4 inside the list.
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 4),
              (std::vector<std::string>{"collection", "user_property", "user_id", "session_timeout"}));
    EXPECT_EQ(events, std::vector<std::string>{"DT_lvl_1FL"}) << "the crash on the first desert level";

    std::string storedId;
    std::getline(std::ifstream(dir / "device-id"), storedId);
    EXPECT_EQ(userId, storedId) << "the analytics user is this device";
}
