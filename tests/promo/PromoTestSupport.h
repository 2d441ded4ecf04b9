#pragma once
// A menu-like world for the more-games tests: an engine, a loopback server that serves feeds
// and icons from a table the test fills, and a feed loader made the way a scene makes one.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "promo/MoreGames.h"
#include "promo/StoreLink.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/Files.h"
#include "tests/net/TestImages.h"

namespace promotest {

using ::readAsset;

// <Game> entries: {name, package, icon address}.
struct Entry {
    std::string name, package, icon;
};
inline std::string feedXml(const std::vector<Entry>& entries) {
    std::string xml = "<?xml version=\"1.0\"?>\n<MoreGames>\n";
    for (const Entry& e : entries)
        xml += "  <Game><Name>" + e.name + "</Name><PackageName>" + e.package + "</PackageName><Icon>" + e.icon +
               "</Icon></Game>\n";
    return xml + "</MoreGames>\n";
}

class PromoTest : public ::testing::Test {
protected:
    PromoTest() {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        server.server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(path);
                maxConcurrent_ = std::max(maxConcurrent_, ++concurrent_);
            }
            // Icons take a moment, so overlapping downloads would show.
            if (path.ends_with(".png")) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const auto body = file(path);
            {
                std::lock_guard lock(mutex_);
                --concurrent_;
            }
            if (!body) {
                res.status = 404;
                return;
            }
            res.set_content(*body, path.ends_with(".png") ? "image/png" : "text/xml");
        });
        // Held until the test lets go (or the server stops, or 5 s pass).
        server.server.Get(R"(/held/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back("held/" + std::string(req.matches[1]));
            }
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!released_ && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(pngRedTopRow(8, 8), "image/png");
        });
        // Short limits, so every fault ends well inside the test's patience.
        engine::HttpOptions& limits = engine::Http::system().defaults();
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 700;
        limits.maxBytes = 1024 * 1024;
    }
    ~PromoTest() override { released_ = true; }

    void serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(body);
    }
    std::string fileUrl(const std::string& path) const { return server.url("/files/" + path); }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int maxConcurrent() {
        std::lock_guard lock(mutex_);
        return maxConcurrent_;
    }
    void release() { released_ = true; }

    // A feed loader as a scene makes one: its address is set before it wakes.
    MoreGames* makeLoader(const std::string& url, const std::string& name = "MoreGames") {
        engine::LifecycleBatch batch;
        auto* loader = engine::GameObject::create(name)->addComponent<MoreGames>();
        loader->URL = url;
        return loader;
    }
    // Runs frames until the loader's sequence has ended; fails the test past `seconds`.
    void finishLoading(MoreGames* loader, double seconds = 4.0) {
        ASSERT_TRUE(pumpFrames(engine, [&] { return !loader->isSequenceRunning("OnStart"); }, seconds))
            << "the feed loader did not end within " << seconds << " s";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(1.0f / 60.0f);
    }

    // Three games with good icons.
    std::vector<Entry> threeGames() {
        serve("a.png", pngRedTopRow(4, 4));
        serve("b.png", pngRedTopRow(5, 5));
        serve("c.png", pngRedTopRow(6, 6));
        return {{"Alpha", "com.example.alpha", fileUrl("a.png")},
                {"Bravo", "com.example.bravo", fileUrl("b.png")},
                {"Charlie", "com.example.charlie", fileUrl("c.png")}};
    }

    LoopbackServer server;  // outlives the engine, so the engine's connections close first
    engine::Engine engine;

private:
    std::optional<std::string> file(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> requests_;
    int concurrent_ = 0;
    int maxConcurrent_ = 0;
    std::atomic<bool> released_{false};
};

}  // namespace promotest
