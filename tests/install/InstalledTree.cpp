/*
 * Checks an installed prefix from the outside, through file lookups, decoded icon pixels and the
 * exit status and output of external commands. Each function takes the prefix as an argument and
 * keeps no state, so the callers can use them in any order. Failures are reported through
 * GoogleTest, and a fatal one leaves only the function it occurs in, not the calling test. The
 * game check briefly changes the prefix by moving a level aside, so nothing else should read that
 * prefix meanwhile.
 */
#include "tests/install/InstalledTree.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"

namespace installed {

namespace fs = std::filesystem;

void expectEveryFile(const fs::path& prefix) {
    const std::string id = kAppId;
    // The plain paths are wrapped in std::string because a braced list in a range-for needs one
    // element type, and the entries built with id are already strings.
    for (const std::string& file : {std::string("bin/flipside"), std::string("share/flipside/levels/desert/1.json"),
                                    std::string("share/flipside/bikes/trial.json"),
                                    std::string("share/flipside/replays/desert/1.replay"),
                                    "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
                                    std::string("share/man/man6/flipside.6.gz")})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file << " is not installed";
    for (int size : kIconSizes) {
        const std::string edge = std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / (edge + "x" + edge) / "apps" / (id + ".png")))
            << "no " << edge << " px icon";
    }
    EXPECT_FALSE(fs::exists(prefix / "share/flipside/levels/README.md")) << "developer notes are not installed";
    // Adding owner_exec leaves the mode unchanged only if the bit was already set: 0755 stays 0755
    // and passes, while 0644 becomes 0744 and fails.
    EXPECT_TRUE(fs::status(prefix / "bin/flipside").permissions() == (fs::status(prefix / "bin/flipside").permissions() |
                                                                       fs::perms::owner_exec))
        << "the binary is executable";
}

void expectIconsAtEverySize(const fs::path& prefix) {
    for (int size : kIconSizes) {
        const std::string edge = std::to_string(size);
        const fs::path file =
            prefix / "share/icons/hicolor" / (edge + "x" + edge) / "apps" / (std::string(kAppId) + ".png");
        int w = 0, h = 0, n = 0;
        // The final 4 makes stb_image return RGBA whatever the file stores, which the four-byte
        // steps below rely on. n receives the file's own channel count.
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << file;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        // Rows are packed without padding, and alpha is the fourth byte of a pixel. In a 32 px
        // icon the middle (16, 16) is at (16 * 32 + 16) * 4 + 3 = 2115.
        auto alpha = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0) << size << " px: the corner outside the rounded square is transparent";
        EXPECT_EQ(alpha(w / 2, h / 2), 255) << size << " px: the middle is opaque";
        int red = 0;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = px + static_cast<std::size_t>(i) * 4;
            if (p[0] > 170 && p[1] < 90 && p[2] < 90) ++red;
        }
        // The threshold grows with the area, by integer division: 32 px gives 1024 / 200 = 5, so
        // at least 6 red pixels, and 256 px needs at least 328. The 16 and 24 px icons are exempt.
        if (size >= 32) {
            EXPECT_GT(red, size * size / 200) << size << " px: the red bike is on it";
        }
        stbi_image_free(px);
    }
}

void expectDesktopFilesValidate(const fs::path& prefix) {
    const fs::path desktop = prefix / "share/applications" / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    const CommandRun entry = runCommand("desktop-file-validate " + desktop.string() + " 2>&1");
    EXPECT_EQ(entry.status, 0) << entry.out;
    // A validator can warn and still exit with 0, so the output has to be empty as well.
    EXPECT_EQ(entry.out, "") << "no warnings either";
    const CommandRun meta = runCommand("appstreamcli validate --no-net --pedantic " + metainfo.string() + " 2>&1");
    EXPECT_EQ(meta.status, 0) << meta.out;
    EXPECT_NE(meta.out.find("Validation was successful"), std::string::npos) << meta.out;
    // grep -c prints the number of matching lines, so both a missing release ("0") and one listed
    // on two lines ("2") fail. The single quotes keep the double quotes intact through the shell.
    const CommandRun version = runCommand("grep -c 'release version=\"" FLIPSIDE_VERSION "\"' " + metainfo.string());
    EXPECT_EQ(version.out, "1\n") << "the metadata names this version's release";
}

// Both paths should be absolute, because the commands change to / before they use them.
void expectGameRunsFromPrefix(const fs::path& prefix, const fs::path& dataDir) {
    const std::string game = (prefix / "bin/flipside").string();
    // Run from elsewhere, with no asset folder named: the binary finds its own.
    const std::string env = "cd / && env -u FLIPSIDE_ASSETS ";
    const CommandRun version = runCommand(env + game + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "flipside " FLIPSIDE_VERSION "\n");

    const fs::path replay = prefix / "share/flipside/replays/desert/1.replay";
    const std::string ride = game + " ride --level desert/1 --replay " + replay.string() + " --data-dir " + dataDir.string();
    const CommandRun finished = runCommand(env + ride + " 2>&1");
    ASSERT_EQ(finished.status, 0) << finished.out;
    // stderr is merged into the parsed text, so a stray message beside the JSON makes parse throw
    // and fails the test. A missing outcome reads as "" and fails the comparison.
    EXPECT_EQ(nlohmann::json::parse(finished.out).value("outcome", ""), "finished") << finished.out;

    // The source tree still has Desert 1; the installed game must not need it.
    const fs::path level = prefix / "share/flipside/levels/desert/1.json";
    const fs::path aside = prefix / "desert-1.json";
    // The level stays inside the prefix, so the rename never crosses file systems, but leaves the
    // folder where the game looks. The checks up to the rename back are non-fatal, so a failed one
    // doesn't leave the level displaced.
    fs::rename(level, aside);
    const CommandRun missing = runCommand(env + ride + " 2>&1");
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find((prefix / "share/flipside/levels/desert/1.json").string()), std::string::npos)
        << "the refusal names the installed file: " << missing.out;
    // The level is still aside here, so a successful ride must have read it from the folder named
    // by the variable. The assignment applies to this one command.
    const CommandRun overridden =
        runCommand("cd / && FLIPSIDE_ASSETS=" + std::string(FLIPSIDE_ASSETS_DIR) + " " + ride + " 2>&1");
    EXPECT_EQ(overridden.status, 0) << "$FLIPSIDE_ASSETS overrides the installed folder: " << overridden.out;
    fs::rename(aside, level);
}

}  // namespace installed
