// Platform services: opening web addresses without a shell, the device id, reachability.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/Debug.h"
#include "sdk/Platform.h"
#include "sdk/SdkDataDir.h"
#include "tests/support/TempDir.h"

namespace P = sdk::Platform;

namespace {

// Checks which addresses may be opened, how they reach the opening program, how the device id is
// stored, and how reachability is read. The opener and the reachability are chosen through
// environment variables, so a test puts its own script or value there and then calls
// sdk::Platform. The script runs as another process and reports through a file, which waitAndRead
// waits for. The destructor removes both variables and the data folder, since they belong to the
// process and would reach later tests.
class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        engine::Debug::setEcho(false);
        sdk::setDataDir(dir_.path());
    }
    ~PlatformTest() override {
        sdk::setDataDir({});
        unsetenv("FLIPSIDE_URL_OPENER");
        unsetenv("FLIPSIDE_REACHABILITY");
    }

    // An opener that writes its argument count and arguments, one per line, to `out`.
    void useRecordingOpener(const std::filesystem::path& out) {
        const auto script = dir_ / "opener.sh";
        // The script writes to a .tmp file and then renames it. waitAndRead looks just for the
        // file's existence, so without the rename it could read a half-written one.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
                              << out.string() << ".tmp' '" << out.string() << "'\n";
        // The temporary stream has closed the script by now, which matters because a file still
        // open for writing may not be startable. The execute right is needed to run it directly.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("FLIPSIDE_URL_OPENER", script.c_str(), 1);
    }
    static std::string waitAndRead(const std::filesystem::path& file) {
        // Waits up to 200 times 25 ms, about 5 seconds. If the file does not come, the read gives
        // an empty string and the test fails instead of hanging.
        for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir_;
};

}  // namespace

TEST(PlatformUrl, OnlyHttpAndHttpsAddressesWithAHostAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.tarnu.flipsidemoto", true},
        {"http://example.com", true},
        {"HTTPS://example.com/a", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"example.com", false},
        {"", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf", false},
    };
    for (const Case& c : cases) EXPECT_EQ(P::isOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(PlatformTest, TheAddressReachesTheOpenerAsOneUntouchedArgument) {
    const auto out = dir_ / "args.txt";
    const auto marker = dir_ / "pwned";
    useRecordingOpener(out);
    // A shell would expand $(...) and create the marker file. ${IFS} stands in for the space after
    // touch, because an address with a real space would be refused before it reached the opener.
    const std::string url = "https://example.com/a?x=1&y=$(touch${IFS}" + marker.string() + ");z='q'`id`|cat";
    ASSERT_TRUE(P::openUrl(url));
    // The first line is the argument count. A split address would give more than 1, and an
    // expanded one would differ in the text.
    EXPECT_EQ(waitAndRead(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker)) << "no shell ever saw the address";
}

TEST_F(PlatformTest, RefusedAddressesAndMissingOpenersAnswerFalse) {
    useRecordingOpener(dir_ / "args.txt");
    engine::Debug::clearCapture();
    EXPECT_FALSE(P::openUrl("file:///etc/passwd"));
    EXPECT_TRUE(engine::Debug::capturedContains("openUrl refused"));
    // The address is fine this time, so false can come just from the program that cannot be
    // started.
    setenv("FLIPSIDE_URL_OPENER", (dir_ / "no-such-program").c_str(), 1);
    EXPECT_FALSE(P::openUrl("https://example.com"));
}

TEST_F(PlatformTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    const std::string id = P::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // Lowercase hexadecimal digits and nothing else.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(P::deviceUniqueIdentifier(), id);
    std::string stored;
    // getline drops the line end, so the stored line can be compared with the id directly.
    std::getline(std::ifstream(dir_ / P::kDeviceIdFileName), stored);
    EXPECT_EQ(stored, id);

    TempDir other;
    sdk::setDataDir(other.path());
    const std::string otherId = P::deviceUniqueIdentifier();
    EXPECT_NE(otherId, id) << "another data folder is another device";
    sdk::setDataDir(dir_.path());
    EXPECT_EQ(P::deviceUniqueIdentifier(), id) << "read back from the file";
}

TEST_F(PlatformTest, ADamagedDeviceIdFileIsReplaced) {
    // Written before this folder is asked for an id, so the first question about it meets the
    // damaged file.
    std::ofstream(dir_ / P::kDeviceIdFileName) << "not an id\n";
    TempDir elsewhere;  // leave and come back so the file is read again
    sdk::setDataDir(elsewhere.path());
    P::deviceUniqueIdentifier();
    sdk::setDataDir(dir_.path());
    const std::string id = P::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    std::string stored;
    // The new id must also be in the file, or the next run would meet the damaged text again.
    std::getline(std::ifstream(dir_ / P::kDeviceIdFileName), stored);
    EXPECT_EQ(stored, id);
}

TEST_F(PlatformTest, ReachabilityCanBeSetForTheRun) {
    struct Case {
        const char* value;
        P::Reachability expected;
    };
    const Case cases[] = {
        {"none", P::Reachability::NotReachable},
        {"carrier", P::Reachability::ReachableViaCarrierDataNetwork},
        {"LAN", P::Reachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        // The variable is changed within one process and must take effect on the next call, so the
        // answer cannot be remembered from the first.
        setenv("FLIPSIDE_REACHABILITY", c.value, 1);
        EXPECT_EQ(P::internetReachability(), c.expected) << c.value;
    }
}

TEST(PlatformIdentity, ApplicationIdentifier) { EXPECT_EQ(P::applicationIdentifier(), "com.tarnu.flipsidemoto"); }
