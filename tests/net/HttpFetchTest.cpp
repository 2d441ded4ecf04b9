/*
 * Runs Http::get against a LoopbackServer in the same process and checks what the HttpRequest
 * reports: text, byte count, status, error or texture. The fixture adds routes and short limits, a
 * test starts a request, and pumpFrames ticks the engine until done() holds, since results are
 * delivered during frames. Two parameterised suites put tables of faults and of bad images through
 * one body each. Later tests cover parallel transfers, a request whose last holder lets go, and an
 * engine destroyed in the middle of a fetch.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/TestImages.h"

using namespace engine;

namespace {

class HttpFetch : public ::testing::Test {
protected:
    // The server thread is already listening here, because LoopbackServer starts it in its
    // constructor. Adding routes is still in time, as no test body has sent a request yet.
    void SetUp() override {
        Debug::setEcho(false);
        server.server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>hello</p>", "text/html");
        });
        server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
        server.server.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        // The header claims 5000x5000 while the pixel data is still that of the 4x2 picture, so
        // the refusal has to come from the claimed size.
        server.server.Get("/giant.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(withHeaderSize(png, 5000, 5000), "image/png");
        });
        // Past the decoder's own limit (60000 x 60000 x 4 bytes does not fit an int).
        server.server.Get("/vast.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(withHeaderSize(png, 60000, 60000), "image/png");
        });
        // Short limits, so each fault ends well inside the test's patience.
        options.connectTimeoutMs = 1000;
        // Must stay well below the 5 s for which /stall and /drip keep going, or the server would
        // finish them before the client's timeout fires.
        options.totalTimeoutMs = 600;
        // 1024 * 1024 is the 1048576 that the /huge cases expect in their error text.
        options.maxBytes = 1024 * 1024;
    }

    // Waits for the request, failing the test when it is not done within `seconds` of real time.
    void finish(const std::shared_ptr<HttpRequest>& request, double seconds = 3.0) {
        // ASSERT_TRUE returns from this helper only, so after a timeout the calling test still
        // runs its remaining checks.
        ASSERT_TRUE(pumpFrames(engine, [&] { return request->done(); }, seconds))
            << request->url() << " did not end within " << seconds << " s";
    }

    // The server outlives the engine, so the engine's open connections close first.
    LoopbackServer server;
    Engine engine;
    HttpOptions options;
    // Unequal sides reveal a swapped width and height, and rows of different colours reveal a
    // vertical flip.
    std::string png = pngRedTopRow(4, 2);
};

TEST_F(HttpFetch, ServesAPageWithItsTextByteCountAndStatus) {
    auto page = Http::get(server.url("/page"), options);
    EXPECT_FALSE(page->done()) << "a result is delivered during a frame, never inside get()";
    EXPECT_EQ(page->bytes(), 0);
    finish(page);
    EXPECT_EQ(page->error(), "");
    EXPECT_TRUE(page->succeeded());
    EXPECT_EQ(page->status(), 200);
    EXPECT_EQ(page->text(), "<p>hello</p>");
    // 3 bytes for the opening tag, 5 for the word and 4 for the closing tag.
    EXPECT_EQ(page->bytes(), 12);
}

TEST_F(HttpFetch, FollowsAnHttpRedirect) {
    auto page = Http::get(server.url("/moved"), options);
    finish(page);
    EXPECT_EQ(page->error(), "");
    EXPECT_EQ(page->text(), "<p>hello</p>");
}

TEST_F(HttpFetch, ResultArrivesOnTheMainThreadDuringAFrameWhileATimedSequenceWaits) {
    struct Waiter : Component {
        std::shared_ptr<HttpRequest> request;
        std::string seen;
        bool resumed = false;
        Sequence Fetch() {
            co_await until([this] { return request->done(); });
            seen = request->text();
            resumed = true;
        }
    };
    auto* waiter = GameObject::create("waiter")->addComponent<Waiter>();
    // Fetch dereferences request in its wait condition, so the request is assigned before the
    // sequence starts.
    waiter->request = Http::get(server.url("/page"), options);
    waiter->startSequence("Fetch", waiter->Fetch());
    // Waits for the sequence to resume, not just for done(): the text is copied inside the
    // coroutine, after its wait ends.
    ASSERT_TRUE(pumpFrames(engine, [&] { return waiter->resumed; }, 3.0));
    EXPECT_EQ(waiter->seen, "<p>hello</p>");
}

struct Fault {
    const char* name;
    const char* path;         // on the loopback server; empty: the refusing port
    const char* errorPart;    // a piece of the error text
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of Fault;
// failure output then shows the case's name.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class HttpFault : public HttpFetch, public ::testing::WithParamInterface<Fault> {};

TEST_P(HttpFault, EndsInErrorWithNoBodyBeforeItsTimeout) {
    const Fault& f = GetParam();
    // Lives until the test ends, which keeps the port bound and without a listener for the whole
    // request.
    RefusingPort refusing;
    const std::string url = *f.path ? server.url(f.path) : refusing.url("/page");
    auto request = Http::get(url, options);
    // Every fault here must end by the overall timeout (0.6 s) plus scheduling slack.
    finish(request, 3.0);
    EXPECT_NE(request->error().find(f.errorPart), std::string::npos) << f.name << ": " << request->error();
    EXPECT_FALSE(request->succeeded());
    // Holds for /drip and /huge too, where part of the body was sent before the failure: a partial
    // body is not handed over.
    EXPECT_EQ(request->bytes(), 0) << f.name << ": a failed fetch delivers no bytes";
    EXPECT_EQ(request->text(), "");
}

// Pieces such as "onnect" and "imeout" drop the first letter, so they match whether or not the
// message capitalises the word. /missing has no route, which gives the 404.
INSTANTIATE_TEST_SUITE_P(
    Faults, HttpFault,
    ::testing::Values(Fault{"not found", "/missing", "HTTP 404"},
                      Fault{"connection refused", "", "onnect"},
                      Fault{"stall before the headers", "/stall", "imeout"},
                      Fault{"slow drip of the body", "/drip", "imeout"},
                      Fault{"100 MB without a length", "/huge", "larger than 1048576 bytes"},
                      Fault{"100 MB with its length announced", "/huge-announced", "larger than 1048576 bytes"},
                      Fault{"redirect to file://", "/to-file", "rotocol"},
                      Fault{"endless redirects", "/loop", "edirect"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(HttpFetch, RefusesSchemesOtherThanHttpAndHttps) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        auto request = Http::get(url, options);
        // pumpFrames tests done() before its first tick, so this works whether a refusal is set
        // inside get() or in a later frame.
        finish(request);
        EXPECT_FALSE(request->error().empty()) << url;
        EXPECT_EQ(request->bytes(), 0) << url;
    }
}

TEST_F(HttpFetch, DecodesAnImageIntoATextureWithTheBottomRowFirst) {
    options.decodeImage = true;
    auto icon = Http::get(server.url("/icon.png"), options);
    finish(icon);
    ASSERT_EQ(icon->error(), "");
    ASSERT_NE(icon->texture(), nullptr);
    EXPECT_EQ(icon->texture()->width(), 4);
    EXPECT_EQ(icon->texture()->height(), 2);
    const auto& px = icon->texture()->pixels();
    // Row 0 of a texture is the bottom: blue; the file's top row (red) is the texture's row 1.
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    // A row is 4 pixels of 4 bytes, 16 in all, so index 16 is the red of row 1's first pixel and
    // index 18 its blue.
    EXPECT_EQ(px[4 * 4 + 0], 255);
    EXPECT_EQ(px[4 * 4 + 2], 0);
}

struct BadImage {
    const char* name;
    const char* path;
    int maxSide;
    const char* errorPart;
};

void PrintTo(const BadImage& b, std::ostream* os) { *os << b.name; }

class HttpBadImage : public HttpFetch, public ::testing::WithParamInterface<BadImage> {};

TEST_P(HttpBadImage, EndsInErrorWithoutATexture) {
    const BadImage& b = GetParam();
    options.decodeImage = true;
    // One value bounds both sides. With 3, the 4x2 icon is refused for its width alone, since its
    // height of 2 fits.
    options.imageLimits.maxWidth = options.imageLimits.maxHeight = b.maxSide;
    auto icon = Http::get(server.url(b.path), options);
    finish(icon);
    EXPECT_NE(icon->error().find(b.errorPart), std::string::npos) << b.name << ": " << icon->error();
    EXPECT_EQ(icon->texture(), nullptr) << b.name;
}

INSTANTIATE_TEST_SUITE_P(Images, HttpBadImage,
                         ::testing::Values(BadImage{"NotAPicture", "/page", 2048, "not a picture"},
                                           BadImage{"HeaderPastTheDefaultLimit", "/giant.png", 2048, "past the limit"},
                                           BadImage{"HeaderPastTheDecodersLimit", "/vast.png", 2048,
                                                    "60000x60000 is past the limit of 2048x2048"},
                                           BadImage{"WiderThanASetLimit", "/icon.png", 3, "4x2 is past the limit of 3x3"},
                                           BadImage{"NotFound", "/missing.png", 2048, "HTTP 404"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFetch, NewRequestsTakeTheSubsystemDefaults) {
    // The page has 12 bytes, so a limit of 4 fails it. The get() below passes no options, which
    // leaves the defaults as the only source of that limit.
    Http::system().defaults().maxBytes = 4;
    auto page = Http::get(server.url("/page"));
    finish(page);
    EXPECT_NE(page->error().find("larger than 4 bytes"), std::string::npos) << page->error();
}

TEST_F(HttpFetch, ManyFetchesAtOnceAllEndAndAStallDoesNotHoldUpTheOthers) {
    // Longer than the 1.5 s allowed for the pages. With the fixture's 600 ms the stalled request
    // could end first, and the checks that it is still in flight would fail.
    options.totalTimeoutMs = 2000;
    auto stalled = Http::get(server.url("/stall"), options);
    std::vector<std::shared_ptr<HttpRequest>> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(Http::get(server.url("/page"), options));
    ASSERT_TRUE(pumpFrames(engine, [&] {
        for (auto& p : pages)
            if (!p->done()) return false;
        return true;
    }, 1.5)) << "pages waited behind the stalled transfer";
    for (auto& p : pages) EXPECT_EQ(p->text(), "<p>hello</p>") << p->error();
    EXPECT_FALSE(stalled->done());
    EXPECT_EQ(Http::system().inFlight(), 1);
}

TEST_F(HttpFetch, ATransferNobodyWaitsForAnyMoreIsDropped) {
    // Far beyond the waits here (0.3 s and 3 s), so the timeout cannot be what ends the transfer.
    // The server's own 5 s limit is not reached either.
    options.totalTimeoutMs = 30'000;
    auto drip = Http::get(server.url("/drip"), options);
    ASSERT_FALSE(pumpFrames(engine, [&] { return drip->done(); }, 0.3)) << "a drip lasts seconds";
    EXPECT_EQ(server.dripsCut.load(), 0);
    // Gives up the test's only reference to the request.
    drip.reset();
    // The server counts a cut when a write fails, and it writes about every 50 ms, so the count
    // rises some frames after the reset.
    EXPECT_TRUE(pumpFrames(engine, [&] { return server.dripsCut.load() == 1; }, 3.0))
        << "the worker keeps downloading for a request nobody holds";
    EXPECT_EQ(Http::system().inFlight(), 0);
}

// A plain TEST, because the engine has to be destroyed inside the body while the server still
// runs; the fixture's engine would outlast the checks.
TEST(HttpShutdown, DestroyingTheEngineCancelsAStalledFetchAtOnce) {
    Debug::setEcho(false);
    LoopbackServer server;
    // Declared outside the block so that the request can still be read once the engine is gone.
    std::shared_ptr<HttpRequest> stalled;
    auto start = std::chrono::steady_clock::now();
    {
        Engine engine;
        HttpOptions slow;
        slow.totalTimeoutMs = 60'000;
        stalled = Http::get(server.url("/stall"), slow);
        engine.runFrames(3);
        // Last statement of the block, so the measured time is that of the destructors, not of the
        // three frames.
        start = std::chrono::steady_clock::now();
    }
    // The 2 s bound below is under both the server's 5 s stall and the request's 60 s timeout, so
    // a shutdown that waited for either would fail it.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(stalled->done());
    EXPECT_NE(stalled->error().find("cancelled"), std::string::npos) << stalled->error();
    // Generous: the shutdown waits on nothing but its own thread leaving its poll.
    EXPECT_LT(took, 2.0) << "engine shutdown waited on the stalled server";
}

}  // namespace
