// The more-games path off the network: a fetch from a loopback server through the engine's
// worker and frame delivery, decoding an icon, and reading the feed document.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <pugixml.hpp>

#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/Xml.h"
#include "tests/support/Files.h"

namespace {

// Fetch to delivery: frames are ticked back to back (no frame pacing), so the time is the
// worker's round trip plus at most one frame.
void BM_LoopbackFetchToDelivery(benchmark::State& state) {
    httplib::Server server;
    const std::string body(static_cast<std::size_t>(state.range(0)), 'x');
    server.Get("/page", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
    server.set_tcp_nodelay(true);  // else Nagle on the server adds tens of ms to a small reply
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    {
        engine::Engine engine;
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/page";
        for (auto _ : state) {
            auto page = engine::Http::get(url);
            while (!page->done()) engine.tick(1.0f / 60.0f);
            if (page->bytes() != state.range(0)) state.SkipWithError(page->error().c_str());
        }
        state.SetBytesProcessed(state.iterations() * state.range(0));
    }
    server.stop();
    thread.join();
}
BENCHMARK(BM_LoopbackFetchToDelivery)->Arg(1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DecodeSampleIcon(benchmark::State& state) {
    const std::string png = readAsset("promo/icons/canyon-crawler.png");
    for (auto _ : state) {
        engine::DecodedImage image;
        std::string error;
        if (!engine::decodeImage(png, engine::ImageLimits{}, image, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_DecodeSampleIcon)->Unit(benchmark::kMicrosecond);

void BM_ReadSampleFeed(benchmark::State& state) {
    const std::string xml = readAsset("promo/feed.xml");
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        std::size_t chars = 0;
        for (const pugi::xpath_node& game : doc.select_nodes("MoreGames/Game"))
            chars += engine::xml::innerText(game.node().child("Name")).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_ReadSampleFeed)->Unit(benchmark::kMicrosecond);

}  // namespace
