// The command-line option parser the game window and `flipside ride` share.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/OptionParser.h"

namespace {

struct Parsed {
    std::string level;
    bool verbose = false;
    int frames = 0;
};

// The parser writes into p while it parses, so the Parsed must outlive the returned parser. The "
// (see --help)" text ends up on unknown-option errors but not on errors about a missing or bad
// value.
OptionParser parserFor(Parsed& p) {
    OptionParser parser(" (see --help)");
    parser.value("--level", p.level).flag("--verbose", p.verbose).value("--frames", [&p](const std::string& v) {
        // std::stoi itself throws std::invalid_argument when the text holds no number.
        p.frames = std::stoi(v);
        if (p.frames < 1) throw std::invalid_argument("--frames must be at least 1");
    });
    return parser;
}

TEST(AppOptionParser, AppliesOptionsInOrder) {
    Parsed p;
    parserFor(p).parse({"--verbose", "--level", "desert/1", "--frames", "30", "--level", "snow/2"});
    EXPECT_TRUE(p.verbose);
    EXPECT_EQ(p.level, "snow/2") << "the last of a repeated option wins";
    EXPECT_EQ(p.frames, 30);
}

TEST(AppOptionParser, RefusesWhatItCannotApply) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--fly"}, "unknown option --fly (see --help)"},
        {{"--level"}, "--level needs a value"},
        {{"--frames", "0"}, "--frames must be at least 1"},
        {{"desert/1"}, "unknown option desert/1 (see --help)"},
        {{"--verbose", "--level"}, "--level needs a value"},
    };
    for (const Case& c : cases) {
        Parsed p;
        try {
            // The line after this one is reached only when parse() did not throw, which is the
            // failure being looked for.
            parserFor(p).parse(c.args);
            ADD_FAILURE() << "accepted " << c.args.front();
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST(AppOptionParser, AValueMayLookLikeAnOption) {
    Parsed p;
    // "--level" takes the next argument whatever it looks like, so "--verbose" becomes the level
    // and the flag is not set.
    parserFor(p).parse({"--level", "--verbose"});
    EXPECT_EQ(p.level, "--verbose");
    EXPECT_FALSE(p.verbose);
}

}  // namespace
