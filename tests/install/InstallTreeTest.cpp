// `cmake --install` into a scratch prefix: the installed game is complete and runs from there.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/install/InstalledTree.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

// Every test gets its own fixture object, so its own scratch prefix and its own install. A check
// that moves installed files therefore can't disturb another test.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        const CommandRun r = runCommand(std::string(FLIPSIDE_CMAKE) + " --install " FLIPSIDE_BUILD_DIR " --prefix " +
                                        prefix_.str() + " 2>&1");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test examines a
        // half-installed prefix.
        ASSERT_EQ(r.status, 0) << r.out;
    }
    TempDir prefix_;
};

TEST_F(InstallTree, HoldsTheGameItsAssetsAndTheDesktopFiles) {
    installed::expectEveryFile(prefix_.path());
    installed::expectIconsAtEverySize(prefix_.path());
}

TEST_F(InstallTree, DesktopEntryAndAppStreamMetadataValidate) { installed::expectDesktopFilesValidate(prefix_.path()); }

TEST_F(InstallTree, TheInstalledGameRidesWithItsOwnAssets) {
    TempDir data;
    installed::expectGameRunsFromPrefix(prefix_.path(), data.path());
}

TEST_F(InstallTree, TheManPageCoversEveryOptionOfTheHelp) {
    const CommandRun page = runCommand("gzip -dc " + (prefix_ / "share/man/man6/flipside.6.gz").string());
    ASSERT_EQ(page.status, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means the page
    // begins with this header.
    EXPECT_EQ(page.out.rfind(".TH FLIPSIDE 6 ", 0), 0u) << page.out.substr(0, 80);
    EXPECT_NE(page.out.find("flipside \\- a motorbike stunt and trial game"), std::string::npos);
    const CommandRun help = runCommand(std::string(FLIPSIDE_BINARY) + " --help");
    ASSERT_EQ(help.status, 0);
    int options = 0;
    // The search resumes just past the two hyphens, inside the option's name. A single hyphen
    // there, as in --data-dir, can't match "--", so the option is taken once.
    for (std::size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < help.out.size() && (std::isalnum(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
            ++end;
        std::string option = help.out.substr(at, end - at);
        std::string escaped;  // man pages write a hyphen as \-
        // For example, --data-dir becomes \-\-data\-dir before it is looked up in the page source.
        for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.out.find(escaped), std::string::npos) << option << " is in the help but not the man page";
        ++options;
    }
    // Without this floor, a help text with no options would skip the loop and pass. Repeated
    // mentions count again.
    EXPECT_GT(options, 10);
    // The page reads as a page: groff formats it with every warning on and none given.
    const CommandRun shown = runCommand("gzip -dc " + (prefix_ / "share/man/man6/flipside.6.gz").string() +
                                        " | groff -man -Tutf8 -ww -z 2>&1");
    EXPECT_EQ(shown.status, 0);
    // With -z groff discards the formatted page, so whatever is left in the output is a
    // diagnostic.
    EXPECT_EQ(shown.out, "") << shown.out;
}

}  // namespace
