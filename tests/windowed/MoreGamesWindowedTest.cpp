// The real game on a private X display with the sample feed served from a loopback server:
// the menu shows a more-games icon where it shows nothing without a feed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/net/LoopbackServer.h"
#include "tests/support/Files.h"
#include "tests/support/GameScript.h"

namespace {

// Runs the game for 150 frames and returns the file of its last frame.
std::string screenshot(const TempDir& dir, const std::string& name, const std::string& feedOption) {
    const std::string file = (dir / (name + ".png")).string();
    const std::string data = (dir / name).string();
    const std::string command = "env -u FLIPSIDE_FEED_URL " + std::string(FLIPSIDE_BINARY) + " --data-dir " + data +
                                feedOption + " --frames 150 --screenshot " + file + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return file;
}

// Mean absolute difference per channel over a square of `size` pixels centred at (cx, cy),
// y counted from the top.
double difference(const Screenshot& a, const Screenshot& b, int cx, int cy, int size) {
    double sum = 0;
    int count = 0;
    for (int y = cy - size / 2; y < cy + size / 2; ++y)
        for (int x = cx - size / 2; x < cx + size / 2; ++x)
            for (int k = 0; k < 3; ++k, ++count) {
                sum += std::abs(static_cast<int>(a.at(x, y)[k]) - static_cast<int>(b.at(x, y)[k]));
            }
    return count ? sum / count : 0;
}

TEST(MoreGamesWindowed, TheMenuShowsAnIconFromTheFeedAndNothingWithoutOne) {
    LoopbackServer server;
    std::string feed = readAsset("promo/feed.xml");
    const std::string sampleHost = "http://127.0.0.1:8089";
    for (auto at = feed.find(sampleHost); at != std::string::npos; at = feed.find(sampleHost))
        feed.replace(at, sampleHost.size(), server.url(""));
    const std::string icons[] = {"canyon-crawler", "harbour-hopper", "snowline-sled"};
    std::map<std::string, std::string> files{{"/feed.xml", feed}};
    for (const auto& icon : icons) files["/icons/" + icon + ".png"] = readAsset("promo/icons/" + icon + ".png");
    for (const auto& [path, body] : files) {
        const std::string type = path.ends_with(".png") ? "image/png" : "text/xml";
        server.server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    }

    TempDir dir;
    const Screenshot with(screenshot(dir, "with-feed", " --feed-url " + server.url("/feed.xml")));
    const Screenshot without(screenshot(dir, "without-feed", ""));
    ASSERT_NE(with.rgb, nullptr);
    ASSERT_NE(without.rgb, nullptr);
    ASSERT_EQ(with.w, 1280);
    ASSERT_EQ(without.w, 1280);
    ASSERT_EQ(with.h, without.h);
    // The rotating button sits under the main screen's left column (centre at 173, 540 in a
    // 1280x720 window); the top bar is the same in both.
    // An icon differs from the backdrop by far more than 15 (one run measured 38.6); an empty
    // spot, by about nothing.
    EXPECT_GT(difference(with, without, 173, 540, 80), 15) << "no more-games icon on the menu";
    EXPECT_LT(difference(with, without, 640, 20, 30), 3) << "the rest of the menu should not change";
}

}  // namespace
