// The overlays that cover the whole game take the keys as the menus do: a first run answers the
// consent form, cancels and then buys on the test store's sheet and closes a test advert, all
// without the mouse. The real game on a private X display, driven by a UI script.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameScript.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OverlayKeysScript, ConsentStoreSheetAndAdvertAreAnsweredByKeysAlone) {
    TempDir dir;
    const ScopedEnvironment env({{"FLIPSIDE_CONSENT_REQUIRED", "1"},
                                 {"FLIPSIDE_TEST_ADS", "on"},
                                 {"FLIPSIDE_ADS_CLOSE_AFTER", "1"}});
    const std::string sheet = (dir / "sheet.png").string();
    const ScriptRun run = runGameScript(dir,
                                        "wait 0.3\n"
                                        "key Right\n"   // shows the focus on the form's first answer
                                        "key Right\n"   // over to "Consent"
                                        "key Return\n"
                                        "wait 2.5\n"
                                        "click DONE\n"  // the name panel under the form
                                        "wait 0.5\n"
                                        "click STORE\n"
                                        "click BagOfCoins\n"
                                        "wait 0.3\n"
                                        "key Escape\n"  // cancels the sheet
                                        "wait 0.2\n"
                                        "click BagOfCoins\n"  // pressable only once the sheet is gone
                                        "wait 0.3\n"
                                        "key Tab\n"     // the focus came onto the sheet at Cancel: on to Buy
                                        "screenshot " + sheet + "\n"
                                        "key Space\n"
                                        "wait 0.8\n"
                                        "advert interstitial\n"
                                        "wait 1.5\n"
                                        "key Escape\n"  // the advert's close button
                                        "wait 0.2\n"
                                        "click BACK\n"  // the store screen again, uncovered
                                        "expect-screen 0\n"
                                        "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.output;
    EXPECT_EQ(fileText(dir / "consent"), "granted\n") << "Right, Right, Return chose \"Consent\"";
    const std::string log = run.output + run.errors;
    EXPECT_NE(log.find("test store: com.tarnu.bagofcoins cancelled"), std::string::npos)
        << "Esc cancelled the first sheet\n" << log;
    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("Cash"), 500 + 5000)
        << "a first run's 500 and one bag of coins (5000) bought by Tab and Space; the cancelled sheet paid nothing";

    // The focus frame (yellow) round the Buy button on the sheet, right of the middle.
    const Screenshot shot(sheet);
    ASSERT_NE(shot.rgb, nullptr);
    int frameLeft = 0, frameRight = 0;
    for (int y = 360; y < 620; ++y)
        for (int x = 0; x < shot.w; ++x) {
            const unsigned char* p = shot.at(x, y);
            const bool yellow = p[0] > 230 && p[1] > 190 && p[1] < 235 && p[2] < 60;
            (x < shot.w / 2 ? frameLeft : frameRight) += yellow;
        }
    EXPECT_GT(frameRight, 200) << "the focus frame round Buy";
    EXPECT_LT(frameLeft, 20) << "no frame round Cancel";
}

}  // namespace
