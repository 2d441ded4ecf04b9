#pragma once
// Http: the engine's HTTP fetch subsystem. Transfers run on a worker thread (libcurl); each
// result is handed to its HttpRequest on the main thread at the input point of a frame, before
// Update and the timed sequences, so game code never sees a half-filled request.
//
//   auto page = engine::Http::get(url);
//   auto fetched = [page] { return page->done(); };  // named: see until() in Sequence.h
//   co_await until(fetched);
//   if (page->error().empty()) use(page->text());
//
// Only http and https are fetched, redirects only to those; the limits are HttpOptions, whose
// defaults live here (defaults()). Destroying the engine ends every fetch still under way with
// the error "cancelled" at once, without waiting on the network.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpWorker.h"

namespace engine {

class Http : public Subsystem {
public:
    Http() = default;
    ~Http() override;

    // Through the current engine's subsystem, with its defaults.
    static std::shared_ptr<HttpRequest> get(const std::string& url);
    static std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options);
    // The body decoded as a picture: texture() holds it once done.
    static std::shared_ptr<HttpRequest> getImage(const std::string& url);
    static Http& system();

    std::shared_ptr<HttpRequest> fetch(const std::string& url, const HttpOptions& options);
    // The limits new requests get unless the caller passes its own.
    HttpOptions& defaults() { return defaults_; }
    // Requests started and not yet delivered.
    int inFlight() const;

    void pollInput() override;

private:
    HttpOptions defaults_;
    std::unique_ptr<HttpWorker> worker_;
    std::vector<std::weak_ptr<HttpRequest>> inFlight_;
};

}  // namespace engine
