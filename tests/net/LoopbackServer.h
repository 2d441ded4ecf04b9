#pragma once
// A real HTTP server on 127.0.0.1 inside the test process (cpp-httplib), on a free port, with
// the misbehaving routes the network tests need. Every slow route gives up by itself after a
// few seconds, or at once when the server is stopped, so no test can hang on it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"

class LoopbackServer {
public:
    // How long the stalling and dripping routes keep going at most.
    static constexpr auto kSlowRouteLimit = std::chrono::seconds(5);

    LoopbackServer() {
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            waitWhileRunning(kSlowRouteLimit);
            res.set_content("late", "text/plain");
        });
        server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            const auto start = std::chrono::steady_clock::now();
            res.set_chunked_content_provider("text/plain", [this, start](size_t, httplib::DataSink& sink) {
                if (stopping_ || std::chrono::steady_clock::now() - start > kSlowRouteLimit) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (sink.write("x", 1)) return true;
                ++dripsCut;  // the client went away
                return false;
            });
        });
        // 100 MB sent in chunks, no length announced.
        server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'z');
                if (stopping_ || offset >= kHugeBytes) {
                    sink.done();
                    return true;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // 100 MB with its length announced up front.
        server.Get("/huge-announced", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kHugeBytes, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         static const std::string chunk(64 * 1024, 'z');
                                         if (stopping_) return false;
                                         const size_t n = std::min(length, chunk.size());
                                         (void)offset;
                                         return sink.write(chunk.data(), n);
                                     });
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.set_keep_alive_timeout(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) ADD_FAILURE() << "the loopback server could not bind";
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so a server stopped too early would
        // never end: wait for it to start (bounded).
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!server.is_running()) ADD_FAILURE() << "the loopback server did not start";
    }
    ~LoopbackServer() {
        stopping_ = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Add routes before the first request.
    httplib::Server server;
    // Drips whose client closed the connection before the end.
    std::atomic<int> dripsCut{0};
    static constexpr size_t kHugeBytes = 100u * 1024 * 1024;

private:
    void waitWhileRunning(std::chrono::steady_clock::duration limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!stopping_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback address where nothing listens: a bound socket that never accepts, so a connection
// to it is refused at once.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "could not reserve a loopback port";
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Runs frames (1/60 s of game time each, with a short real pause) until `done` holds or
// `realSeconds` of wall time have passed. True when `done` held. Network results arrive in
// real time, so frames have to keep coming while the test waits.
inline bool pumpFrames(engine::Engine& engine, const std::function<bool()>& done, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
