/*
 * Runs the more-games feature through the real main menu scene, and the store link through the
 * real platform opener. The menu scene creates both the feed loader and the list; the loader
 * outlives a scene change while the list is built anew with each menu, so a second visit reuses
 * the games already read. The last test stands apart from the fixture: it puts a shell script in
 * the opener's place and reads back what the script received.
 */
#include <sys/stat.h>

#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "promo/FeedAddress.h"
#include "promo/MoreGamesList.h"
#include "scenes/builders/MainMenuScene.h"
#include "tests/promo/PromoTestSupport.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace promotest;

namespace {

class MoreGamesMenu : public PromoTest {
protected:
    MoreGamesMenu() {
        SceneManager::clearBuild();
        // feedUrl is read through this when the scene is built, so a test can set it after the
        // fixture is made but must do so before loadScene.
        SceneManager::addToBuild("MainMenu", [this] { scenes::buildMainMenuScene(feedUrl); });
        SceneManager::addToBuild("Gameplay", [] {});
    }
    ~MoreGamesMenu() override { SceneManager::clearBuild(); }
    // Looks the list up afresh on each call, since a scene reload replaces it and a stored pointer
    // would go stale. Returns null when no list exists.
    MoreGamesList* list() {
        GameObject* o = GameObject::findIncludingInactive("MoreGamesList");
        return o ? o->getComponent<MoreGamesList>() : nullptr;
    }

    Prefs::Scope profile{PrefStore::openInMemory()};
    std::string feedUrl;
};

TEST_F(MoreGamesMenu, TheMenuShowsAGameFromTheFeedAndAReloadedMenuBuildsItsListAgainWithoutAFetch) {
    serve("feed.xml", feedXml(threeGames()));
    feedUrl = fileUrl("feed.xml");
    SceneManager::loadScene("MainMenu");
    frames(1);
    ASSERT_NE(MoreGames::Instance.get(), nullptr) << "the menu scene places the feed loader";
    ASSERT_NE(list(), nullptr) << "the menu scene places the list";
    ASSERT_TRUE(pumpFrames(engine, [&] { return list()->currentButton.get() != nullptr; }, 4.0));
    EXPECT_EQ(list()->gamesList->size(), 3u);
    const std::size_t fetches = requests().size();
    // One request for the feed and one for each of the three icons.
    EXPECT_EQ(fetches, 4u);

    SceneManager::loadScene("Gameplay");
    frames(2);
    SceneManager::loadScene("MainMenu");
    frames(3);
    int loaders = 0;
    // Inactive objects are searched as well, so a duplicate loader that was merely switched off
    // would still be counted.
    for (GameObject* o : GameObject::allLoaded(true)) loaders += o->getComponent<MoreGames>() != nullptr;
    EXPECT_EQ(loaders, 1) << "the menu's copy of the loader removed itself";
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(list()->gamesList);
    EXPECT_EQ(list()->gamesList->size(), 3u) << "the new list builds from the same feed";
    EXPECT_NE(list()->currentButton.get(), nullptr);
    EXPECT_EQ(requests().size(), fetches) << "the feed is read once per run";
}

TEST_F(MoreGamesMenu, WithoutAFeedTheMenuShowsNoMoreGamesButton) {
    // feedUrl is empty in this test, so a variable left in the environment would otherwise supply
    // an address.
    unsetenv(promo::kFeedUrlVariable);
    SceneManager::loadScene("MainMenu");
    frames(30);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->viewContainer->childCount(), 0);
    EXPECT_FALSE(MoreGames::Instance->games);
    EXPECT_TRUE(Debug::capturedContains("more games: no feed address set"));
}

// The real platform opener, with a stand-in program in place of the desktop's browser launcher:
// the store link arrives as one argument, untouched by any shell.
TEST(PromoStoreOpener, TheStorePageGoesToThePlatformOpenerAsOneArgument) {
    Debug::setEcho(false);
    TempDir dir;
    const std::string out = (dir / "opened.txt").string();
    const std::string script = (dir / "opener.sh").string();
    {
        std::ofstream s(script);
        // The script writes the argument count and then each argument on its own line. It fills a
        // temporary file and renames it, so the polling loop below cannot read a half-written
        // result.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    setenv("FLIPSIDE_URL_OPENER", script.c_str(), 1);
    // The spaces, semicolon, dollar sign and backquotes would split or change the text if a shell
    // interpreted it.
    const std::string package = "com.example.x&y=1;touch $HOME/pwned `id` z";
    EXPECT_TRUE(promo::openStorePage(package));
    std::string text;
    // The opener's program may finish after the call returns, so this polls for up to 500 * 10 ms
    // = 5 seconds.
    for (int i = 0; i < 500 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    unsetenv("FLIPSIDE_URL_OPENER");
    EXPECT_EQ(text, "1\n" + promo::storeDetailsUrl(package) + "\n");
    EXPECT_EQ(promo::storeDetailsUrl(package),
              "https://play.google.com/store/apps/details?id=com.example.x%26y%3D1%3Btouch%20%24HOME%2Fpwned%20%60id%60%20z");
}

}  // namespace
