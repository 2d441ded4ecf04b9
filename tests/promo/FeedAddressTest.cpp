/*
 * Pins how the feed address is chosen: a non-empty command line value wins, otherwise the
 * environment variable is used, and an empty result means no feed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "promo/FeedAddress.h"

namespace {

TEST(PromoFeedAddress, TheCommandLineBeatsTheEnvironmentAndNeitherMeansNoFeed) {
    const struct {
        const char* commandLine;
        const char* environment;  // nullptr: unset
        const char* address;
    } cases[] = {
        {"", nullptr, ""},
        {"", "", ""},
        {"", "http://127.0.0.1:8089/feed.xml", "http://127.0.0.1:8089/feed.xml"},
        {"https://promo.example/feed.xml", "http://127.0.0.1:8089/feed.xml", "https://promo.example/feed.xml"},
        {"https://promo.example/feed.xml", nullptr, "https://promo.example/feed.xml"},
    };
    for (const auto& c : cases) {
        // The environment belongs to the whole process, so each row must overwrite or remove what
        // the row before it left. The null check also keeps nullptr, which stands for unset, away
        // from setenv.
        if (c.environment) setenv(promo::kFeedUrlVariable, c.environment, 1);
        else unsetenv(promo::kFeedUrlVariable);
        EXPECT_EQ(promo::feedAddress(c.commandLine), c.address)
            << "command line '" << c.commandLine << "', environment " << (c.environment ? c.environment : "unset");
    }
    unsetenv(promo::kFeedUrlVariable);
}

}  // namespace
