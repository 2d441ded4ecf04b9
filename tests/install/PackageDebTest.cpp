// The Debian package CPack builds: it declares what the game needs, and unpacked into a
// scratch root the game runs from the package's files alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/install/InstalledTree.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// SetUp builds the package anew for each test and leaves its path in deb_, which the tests and
// field() depend on.
class PackageDeb : public ::testing::Test {
protected:
    void SetUp() override {
        // -B sends CPack's output to the scratch directory, so a package left in the build tree by
        // an earlier run can't be picked up.
        const CommandRun r = runCommand(std::string(FLIPSIDE_CPACK) + " --config " FLIPSIDE_BUILD_DIR
                                        "/CPackConfig.cmake -B " + out_.str() + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.out;
        // The iterator doesn't descend into subdirectories, so only a package at the top level
        // counts.
        for (const auto& entry : fs::directory_iterator(out_.path()))
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        // CPack may succeed without producing a .deb, for instance when configured for another
        // generator. Stopping here keeps later commands from running with an empty path.
        ASSERT_FALSE(deb_.empty()) << "no .deb in " << out_.str() << ":\n" << r.out;
    }
    // With a single field named, dpkg-deb prints just its value and a newline, hence the "\n" in
    // the comparisons. An absent field gives no value and fails them.
    std::string field(const std::string& name) {
        return runCommand("dpkg-deb -f " + deb_.string() + " " + name).out;
    }
    TempDir out_;
    fs::path deb_;
};

TEST_F(PackageDeb, DeclaresTheGameAndWhatItNeedsToRun) {
    // The underscore after the version ends the match, so 1.2 wouldn't accept a package of 1.20.
    // The architecture that follows is left open.
    EXPECT_EQ(deb_.filename().string().rfind("flipside-moto_" FLIPSIDE_VERSION "_", 0), 0u) << deb_;
    EXPECT_EQ(field("Package"), "flipside-moto\n");
    EXPECT_EQ(field("Version"), FLIPSIDE_VERSION "\n");
    EXPECT_EQ(field("Section"), "games\n");
    // Names are searched as substrings, so libbullet also matches a package name with a version
    // suffix.
    const std::string depends = field("Depends");
    // Linked libraries (found by dpkg-shlibdeps) and what is loaded at run time.
    for (const char* package : {"libsdl2-2.0-0", "libbullet", "libepoxy0", "libsqlite3-0", "libcurl4", "libpugixml",
                                "libgl1", "libegl1", "libgles2", "libgl1-mesa-dri", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from Depends: " << depends;
    const std::string files = runCommand("dpkg-deb -c " + deb_.string()).out;
    EXPECT_NE(files.find("./usr/bin/flipside"), std::string::npos) << files;
    EXPECT_EQ(files.find("/_CPack_Packages"), std::string::npos) << "no build paths leak into the package";
}

TEST_F(PackageDeb, UnpackedIntoAScratchRootTheGameRuns) {
    TempDir root, data;
    // dpkg -x only extracts: it runs no maintainer scripts and resolves no dependencies, so the
    // libraries must already be on the test machine.
    const CommandRun unpacked = runCommand("dpkg -x " + deb_.string() + " " + root.str() + " 2>&1");
    ASSERT_EQ(unpacked.status, 0) << unpacked.out;
    // The package installs under /usr, so that directory plays the part of the install prefix in
    // the shared checks.
    const fs::path usr = root / "usr";
    installed::expectEveryFile(usr);
    // This validator takes the root above usr, because it looks up the standard usr/share folders
    // itself.
    const CommandRun tree = runCommand("appstreamcli validate-tree --no-net --pedantic " + root.str() + " 2>&1");
    EXPECT_EQ(tree.status, 0) << "the metadata, its launcher entry and icon agree: " << tree.out;
    installed::expectGameRunsFromPrefix(usr, data.path());
    // Stripped: the package carries no debug sections.
    const CommandRun sections = runCommand("LC_ALL=C readelf -S " + (usr / "bin/flipside").string());
    EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos);
}

}  // namespace
