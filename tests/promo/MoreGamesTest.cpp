/*
 * Tests the feed loader end to end against a loopback HTTP server. The usual path is to fill the
 * server's table with serve(), make a loader, run frames until its OnStart sequence ends, then
 * look at the game list, the icons, IsReady() and the log of requests. The table has to be filled
 * before the frames run, because the server answers 404 for a path it does not hold. An absent
 * list means that no feed could be read, while an empty one means that the feed was read and no
 * entry stayed. Three parameterized suites repeat the path for malformed feeds, failing feed
 * addresses and failing icon addresses.
 */
#include "tests/promo/PromoTestSupport.h"

#include <algorithm>

#include "promo/PlaceholderIcon.h"

using namespace engine;
using namespace promotest;

namespace {

// The identifier the loader looks for in a feed entry's package name; an entry that contains it is
// left out.
constexpr const char* kSelf = "com.tarnu.flipsidemoto";

class MoreGamesFeed : public PromoTest {};

// threeGames() also serves the three icons, with widths 4, 5 and 6, so the width alone tells whose
// icon landed in which slot.
TEST_F(MoreGamesFeed, LoadsEveryGameWithItsIconInFeedOrder) {
    serve("feed.xml", feedXml(threeGames()));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    EXPECT_EQ(MoreGames::Instance.get(), loader);
    // No frame has run since the loader was made, so no answer can have been taken in yet.
    EXPECT_FALSE(loader->IsReady());
    finishLoading(loader);
    ASSERT_TRUE(loader->games);
    ASSERT_EQ(loader->games->size(), 3u);
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    for (int i = 0; i < 3; ++i) {
        const Game& g = (*loader->games)[static_cast<std::size_t>(i)];
        EXPECT_EQ(g.Name, names[i]);
        ASSERT_NE(g.Icon, nullptr) << g.Name;
        EXPECT_EQ(g.Icon->width(), 4 + i) << g.Name << " got another game's icon";
    }
    EXPECT_EQ((*loader->games)[1].PackageName, "com.example.bravo");
    EXPECT_TRUE(loader->IsReady());
    std::vector<std::string> asked = requests();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], "feed.xml");
    // The icons are requested together, so they may reach the server in any order. Only the feed's
    // place at the front is fixed, and the sort therefore starts at the second element.
    std::sort(asked.begin() + 1, asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"feed.xml", "a.png", "b.png", "c.png"}));
    // The server counts a request as running while it sleeps 30 ms for a .png, which makes
    // overlapping fetches visible. Two at once is enough proof; all three overlapping would depend
    // on thread timing.
    EXPECT_GE(maxConcurrent(), 2) << "icons are fetched together, not one after the other";
}

TEST_F(MoreGamesFeed, AnEmptyAnswerIsLoggedAsEmptyNamingTheAddress) {
    // The path is in the table with an empty body, so the server answers with success and no
    // content. That keeps this case apart from a 404.
    serve("empty.xml", "");
    MoreGames* loader = makeLoader(fileUrl("empty.xml"));
    finishLoading(loader);
    EXPECT_FALSE(loader->games);
    EXPECT_TRUE(Debug::capturedContains("more games: no feed (the answer from " + fileUrl("empty.xml") + " was empty)"));
    // The reason between the brackets must be filled in, or the log would say that the feed failed
    // without saying why.
    EXPECT_FALSE(Debug::capturedContains("no feed ()"));
}

TEST_F(MoreGamesFeed, TheLoaderSurvivesASceneLoad) {
    serve("feed.xml", feedXml(threeGames()));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    // No scene is loaded here. The test checks what the survival rests on: the loader's object
    // sits in the engine's persistent scene as soon as it has woken, before any frame.
    EXPECT_EQ(loader->gameObject()->scene(), &engine.persistentScene());
}

TEST_F(MoreGamesFeed, IsReadyOnceTheFirstIconIsInWhileLaterOnesStillLoad) {
    serve("a.png", pngRedTopRow(4, 4));
    serve("feed.xml", feedXml({{"Alpha", "com.example.alpha", fileUrl("a.png")},
                               {"Bravo", "com.example.bravo", server.url("/held/b.png")}}));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    ASSERT_TRUE(pumpFrames(engine, [&] { return loader->IsReady(); }, 3.0));
    // A few more frames after readiness give the second slot the chance to be filled too early,
    // for example by a placeholder put in before the download has ended.
    frames(5);
    EXPECT_EQ((*loader->games)[1].Icon, nullptr) << "the second icon is still on its way";
    release();
    finishLoading(loader);
    EXPECT_NE((*loader->games)[1].Icon, nullptr);
}

struct LeaveOut {
    const char* package;
    bool kept;
};

// All cases go into one feed, so the test also shows that dropping entries leaves the rest in feed
// order. Of the seven, three stay: the one with other capitals, the shorter com.tarnu.flipside and
// com.example.other. The shorter one stays because the entry has to contain the identifier, not
// the other way round.
TEST_F(MoreGamesFeed, LeavesOutEveryEntryWhosePackageContainsThisGamesIdentifier) {
    const LeaveOut cases[] = {
        {"com.tarnu.flipsidemoto", false},
        {"com.tarnu.flipsidemoto.pro", false},    // identifier plus a suffix
        {"org.mirror.com.tarnu.flipsidemoto", false},
        {" com.tarnu.flipsidemoto ", false},      // the inner text is taken as is; a substring still matches
        {"com.tarnu.FlipsideMoto", true},         // ordinal, case-sensitive
        {"com.tarnu.flipside", true},
        {"com.example.other", true},
    };
    serve("i.png", pngRedTopRow(2, 2));
    std::vector<Entry> entries;
    // The package doubles as the name and the icon is shared, so the package is the one thing that
    // decides an entry's fate.
    for (const LeaveOut& c : cases) entries.push_back({c.package, c.package, fileUrl("i.png")});
    serve("feed.xml", feedXml(entries));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    ASSERT_TRUE(loader->games);
    std::vector<std::string> kept;
    for (const Game& g : *loader->games) kept.push_back(g.PackageName);
    std::vector<std::string> expected;
    for (const LeaveOut& c : cases)
        if (c.kept) expected.push_back(c.package);
    EXPECT_EQ(kept, expected);
}

TEST_F(MoreGamesFeed, AFeedOfOnlyThisGameGivesAnEmptyListThatIsNeverReady) {
    // self.png is not served, but a request for it would still be logged before the 404, so the
    // request list below would show it.
    serve("feed.xml", feedXml({{"Flipside Moto", kSelf, fileUrl("self.png")}}));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    // The list is present but empty, which differs from the absent list of a feed that could not
    // be read.
    ASSERT_TRUE(loader->games) << "the feed was read";
    EXPECT_TRUE(loader->games->empty());
    EXPECT_FALSE(loader->IsReady());
    EXPECT_EQ(requests(), std::vector<std::string>{"feed.xml"}) << "no icon is fetched";
}

TEST_F(MoreGamesFeed, GetGameWrapsAroundAndTheRandomGameIsAlwaysTheFirst) {
    serve("feed.xml", feedXml(threeGames()));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    const struct {
        // Ids wrap by the remainder of the list size: with three games 3 gives 0 (Alpha), 4 gives
        // 1 (Bravo) and 302 gives 2 (Charlie).
        int id;
        const char* name;
    } cases[] = {{0, "Alpha"}, {1, "Bravo"}, {2, "Charlie"}, {3, "Alpha"}, {4, "Bravo"}, {302, "Charlie"}};
    for (const auto& c : cases) EXPECT_EQ(loader->GetGame(c.id).Name, c.name) << "id " << c.id;
    // Five calls, because a single one could hit Alpha by luck; an even draw from three games
    // would do so five times running once in 243 tries.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loader->GetRandomGame().Name, "Alpha");
}

TEST_F(MoreGamesFeed, AnIconAddressWithSpaceAroundItIsFetchedTrimmed) {
    serve("a.png", pngRedTopRow(4, 4));
    const std::string written = " \n\t  " + fileUrl("a.png") + " \n  ";
    serve("feed.xml", feedXml({{"Alpha", "com.example.alpha", written}}));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    // Trimming applies to the address that is requested, not to the stored field, so IconLink can
    // be compared with the feed's text character by character.
    EXPECT_EQ((*loader->games)[0].IconLink, written) << "the link keeps the feed's text";
    EXPECT_EQ(requests(), (std::vector<std::string>{"feed.xml", "a.png"}));
    ASSERT_NE((*loader->games)[0].Icon, nullptr);
    EXPECT_EQ((*loader->games)[0].Icon->width(), 4) << "the real icon, not the placeholder";
}

TEST_F(MoreGamesFeed, InnerTextIsAllTextBelowTheElementUntrimmed) {
    serve("i.png", pngRedTopRow(2, 2));
    // The name is joined from " Big ", "Air" inside the nested element, a space, "&" from the
    // CDATA section and " More ", giving " Big Air & More " with its outer spaces kept. The
    // attribute and the Extra element have no effect, and the Game below Other does not count
    // because it is not a direct child of MoreGames.
    serve("feed.xml", "<MoreGames><Game kind=\"ignored\"><Name> Big <b>Air</b> <![CDATA[&]]> More </Name>"
                      "<PackageName>com.example.air</PackageName><Extra/><Icon>" + fileUrl("i.png") +
                      "</Icon></Game><Other><Game><Name>x</Name></Game></Other></MoreGames>");
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    ASSERT_TRUE(loader->games);
    ASSERT_EQ(loader->games->size(), 1u) << "only MoreGames/Game entries count";
    EXPECT_EQ((*loader->games)[0].Name, " Big Air & More ");
}

TEST_F(MoreGamesFeed, ASecondLoaderRemovesItselfAndTheFirstKeepsItsList) {
    serve("feed.xml", feedXml(threeGames()));
    MoreGames* first = makeLoader(fileUrl("feed.xml"));
    finishLoading(first);
    // Held as a Ref because the object is about to be destroyed: a Ref then tests false, where a
    // plain pointer would dangle.
    Ref<GameObject> second = makeLoader(fileUrl("feed.xml"), "MoreGames (menu again)")->gameObject();
    frames(1);
    EXPECT_FALSE(second) << "the copy destroys its own object";
    EXPECT_EQ(MoreGames::Instance.get(), first);
    ASSERT_TRUE(first->games);
    EXPECT_EQ(first->games->size(), 3u);
    // The four requests are the first loader's feed and its three icons.
    EXPECT_EQ(requests().size(), 4u) << "the copy fetches nothing";
}

TEST_F(MoreGamesFeed, WithNoFeedAddressThereIsNoFeed) {
    MoreGames* loader = makeLoader("");
    // Two frames would be enough for a sequence to start and show itself; finishLoading() would
    // return at once here and prove nothing.
    frames(2);
    EXPECT_FALSE(loader->isSequenceRunning("OnStart"));
    EXPECT_FALSE(loader->games);
    EXPECT_FALSE(loader->IsReady());
    EXPECT_TRUE(requests().empty());
}

struct BrokenFeed {
    const char* name;
    const char* xml;  // "%ICON%" stands for a good icon address
    // Counts the entries read before the fault, so 0 means a list that is present but empty.
    int entriesKept;  // -1: the list stays absent
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const BrokenFeed& b, std::ostream* os) { *os << b.name; }

class MoreGamesBrokenFeed : public PromoTest, public ::testing::WithParamInterface<BrokenFeed> {};

// Two kinds of fault are told apart. XML that does not parse leaves no list at all, even when a
// good entry comes before the error. XML that parses but has an entry lacking a field keeps the
// entries before it and stops there. In both kinds the load ends before the icon stage, so
// IsReady() stays false even with one entry kept.
TEST_P(MoreGamesBrokenFeed, StopsTheLoadWithNothingReady) {
    const BrokenFeed& b = GetParam();
    serve("i.png", pngRedTopRow(2, 2));
    std::string xml = b.xml;
    // The server's address is known only at run time, while the cases are fixed text, so the icon
    // address is filled in here. The loop ends because the inserted address does not contain the
    // marker, whose length is the 6 given to replace().
    for (auto at = xml.find("%ICON%"); at != std::string::npos; at = xml.find("%ICON%"))
        xml.replace(at, 6, fileUrl("i.png"));
    serve("feed.xml", xml);
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    if (b.entriesKept < 0) {
        EXPECT_FALSE(loader->games) << b.name;
    } else {
        ASSERT_TRUE(loader->games) << b.name;
        EXPECT_EQ(static_cast<int>(loader->games->size()), b.entriesKept) << b.name;
    }
    EXPECT_FALSE(loader->IsReady()) << b.name;
    EXPECT_EQ(requests(), std::vector<std::string>{"feed.xml"}) << b.name << ": no icon is fetched";
}

// A macro rather than a constant, so that it joins the neighbouring string literals at compile
// time.
#define GOOD_GAME "<Game><Name>A</Name><PackageName>com.example.a</PackageName><Icon>%ICON%</Icon></Game>"
// In MissingPackageName a good entry stands on each side of the broken one and the count is still
// 1, which shows that reading stops at the fault instead of skipping over it.
INSTANTIATE_TEST_SUITE_P(
    Feeds, MoreGamesBrokenFeed,
    ::testing::Values(
        BrokenFeed{"NotXml", "this is not xml", -1},
        BrokenFeed{"UnclosedElement", "<MoreGames>" GOOD_GAME "<Game><Name>B</Name>", -1},
        BrokenFeed{"HtmlErrorPage", "<html><body><p>Oops</html>", -1},
        BrokenFeed{"MissingPackageName", "<MoreGames>" GOOD_GAME "<Game><Name>B</Name><Icon>%ICON%</Icon></Game>"
                   GOOD_GAME "</MoreGames>", 1},
        BrokenFeed{"MissingName", "<MoreGames>" GOOD_GAME
                   "<Game><PackageName>com.example.b</PackageName><Icon>%ICON%</Icon></Game></MoreGames>", 1},
        BrokenFeed{"MissingIcon", "<MoreGames>" GOOD_GAME
                   "<Game><Name>B</Name><PackageName>com.example.b</PackageName></Game></MoreGames>", 1},
        BrokenFeed{"FirstEntryBroken", "<MoreGames><Game><Name>B</Name></Game>" GOOD_GAME "</MoreGames>", 0}),
    [](const auto& info) { return std::string(info.param.name); });
#undef GOOD_GAME

// The package is compared with this game's identifier before the other fields are required. The
// same gaps in another game's entry would stop the load, as the MissingName and MissingIcon cases
// show.
TEST_F(MoreGamesFeed, AnEntryOfThisGameWithoutNameOrIconIsLeftOutWithoutStoppingTheLoad) {
    serve("i.png", pngRedTopRow(2, 2));
    serve("feed.xml", "<MoreGames><Game><PackageName>com.tarnu.flipsidemoto</PackageName></Game>"
                      "<Game><Name>A</Name><PackageName>com.example.a</PackageName><Icon>" + fileUrl("i.png") +
                      "</Icon></Game></MoreGames>");
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    ASSERT_TRUE(loader->games);
    ASSERT_EQ(loader->games->size(), 1u);
    EXPECT_TRUE(loader->IsReady());
}

struct FeedFault {
    const char* name;
    const char* path;  // on the loopback server; empty: a port where nothing listens
};
void PrintTo(const FeedFault& f, std::ostream* os) { *os << f.name; }

class MoreGamesFeedFault : public PromoTest, public ::testing::WithParamInterface<FeedFault> {};

TEST_P(MoreGamesFeedFault, LeavesTheListAbsentAndEndsWithinItsTimeout) {
    const FeedFault& f = GetParam();
    // Made for each case but used only by the one whose path is empty.
    RefusingPort refusing;
    MoreGames* loader = makeLoader(*f.path ? server.url(f.path) : refusing.url("/feed.xml"));
    finishLoading(loader, 3.0);  // the overall timeout is 0.7 s
    EXPECT_FALSE(loader->games) << f.name;
    EXPECT_FALSE(loader->IsReady()) << f.name;
    // Only the start of the message is compared, because the reason after it differs from fault to
    // fault.
    EXPECT_TRUE(Debug::capturedContains("more games: no feed")) << f.name;
    frames(3);
    EXPECT_FALSE(loader->games) << f.name << ": nothing is retried";
}

// The fixture limits a request to 700 ms and an answer to 1024 * 1024 bytes, so the slow and the
// oversized answers end quickly instead of running their full course.
INSTANTIATE_TEST_SUITE_P(Faults, MoreGamesFeedFault,
                         ::testing::Values(FeedFault{"ConnectionRefused", ""}, FeedFault{"NotFound", "/files/none.xml"},
                                           FeedFault{"Stall", "/stall"}, FeedFault{"SlowDrip", "/drip"},
                                           FeedFault{"HundredMegabytes", "/huge"},
                                           FeedFault{"RedirectToFile", "/to-file"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IconFault {
    const char* name;
    const char* path;  // the first game's icon; empty: a port where nothing listens
};
void PrintTo(const IconFault& f, std::ostream* os) { *os << f.name; }

class MoreGamesIconFault : public PromoTest, public ::testing::WithParamInterface<IconFault> {};

// Only the first game's icon is faulty. The second is good and shows that one failure does not
// hold up or shift the others.
TEST_P(MoreGamesIconFault, GetsThePlaceholderAndTheLoadGoesOn) {
    const IconFault& f = GetParam();
    RefusingPort refusing;
    serve("page.png", "<html>not a picture</html>");
    // The data is that of a 4 by 4 picture with a header that claims 5000 by 5000. The file stays
    // far below the byte limit, so the refusal has to come from the claimed size.
    serve("giant.png", withHeaderSize(pngRedTopRow(4, 4), 5000, 5000));
    serve("b.png", pngRedTopRow(5, 5));
    const std::string icon = *f.path ? server.url(f.path) : refusing.url("/a.png");
    serve("feed.xml", feedXml({{"Alpha", "com.example.alpha", icon}, {"Bravo", "com.example.bravo", fileUrl("b.png")}}));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader, 4.0);
    ASSERT_TRUE(loader->games) << f.name;
    ASSERT_EQ(loader->games->size(), 2u) << f.name;
    // Compares pointers: the placeholder is one shared icon, not a copy for each game.
    EXPECT_EQ((*loader->games)[0].Icon, promo::placeholderIcon()) << f.name;
    // Readiness depends on the first slot being filled, and a placeholder fills it as well as a
    // downloaded icon does.
    EXPECT_TRUE(loader->IsReady()) << f.name << ": the order and readiness stay as for a good icon";
    ASSERT_NE((*loader->games)[1].Icon, nullptr) << f.name;
    EXPECT_EQ((*loader->games)[1].Icon->width(), 5) << f.name << ": the next icon still loads";
    EXPECT_TRUE(Debug::capturedContains("more games: icon of Alpha not loaded")) << f.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, MoreGamesIconFault,
                         ::testing::Values(IconFault{"NotAPicture", "/files/page.png"},
                                           IconFault{"OversizedPicture", "/files/giant.png"},
                                           IconFault{"NotFound", "/files/none.png"},
                                           IconFault{"ConnectionRefused", ""}, IconFault{"Stall", "/stall"},
                                           IconFault{"HundredMegabytes", "/huge"},
                                           IconFault{"RedirectToFile", "/to-file"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesFeed, TheSampleFeedLoadsItsThreeGamesAndLeavesThisOneOut) {
    std::string xml = readAsset("promo/feed.xml");
    ASSERT_FALSE(xml.empty());
    const std::string sampleHost = "http://127.0.0.1:8089/";
    // The sample feed's addresses name a fixed host and port, but the test server has its own.
    // Replacing that prefix with the server's files prefix leaves the rest of each path, such as
    // icons/snowline-sled.png, which is the key the icons are served under below.
    for (auto at = xml.find(sampleHost); at != std::string::npos; at = xml.find(sampleHost))
        xml.replace(at, sampleHost.size(), fileUrl(""));
    serve("feed.xml", xml);
    for (const char* icon : {"icons/canyon-crawler.png", "icons/harbour-hopper.png", "icons/snowline-sled.png"})
        serve(icon, readAsset(std::string("promo/") + icon));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    finishLoading(loader);
    ASSERT_TRUE(loader->games);
    ASSERT_EQ(loader->games->size(), 3u);
    for (const Game& g : *loader->games) {
        ASSERT_NE(g.Icon, nullptr) << g.Name;
        // The sample icons are 128 wide, which tells them from the placeholder a failed fetch
        // would leave.
        EXPECT_EQ(g.Icon->width(), 128) << g.Name << " shows the placeholder";
    }
    EXPECT_EQ((*loader->games)[2].Name, "Snowline Sled");
}

}  // namespace
