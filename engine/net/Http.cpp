/*
 * Starts fetches on a worker that is created by the first one, and completes their requests when
 * pollInput() collects the results. The callers own the requests: this class and the worker's jobs
 * hold weak pointers, so dropping the last handle abandons a fetch.
 */
#include "engine/net/Http.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

Http::~Http() {
    if (worker_) worker_->stop();
    // The worker is stopped by now and its uncollected results are lost, so their requests end as
    // cancelled too. complete() leaves requests that are already done as they were.
    for (auto& weak : inFlight_)
        if (auto request = weak.lock()) request->complete(0, {}, "cancelled (" + request->url() + ")", nullptr);
}

Http& Http::system() { return Engine::current().subsystem<Http>(); }

std::shared_ptr<HttpRequest> Http::get(const std::string& url) { return system().fetch(url, system().defaults()); }

std::shared_ptr<HttpRequest> Http::get(const std::string& url, const HttpOptions& options) {
    return system().fetch(url, options);
}

std::shared_ptr<HttpRequest> Http::getImage(const std::string& url) {
    HttpOptions options = system().defaults();
    options.decodeImage = true;
    return system().fetch(url, options);
}

std::shared_ptr<HttpRequest> Http::fetch(const std::string& url, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(url);
    if (!worker_) worker_ = std::make_unique<HttpWorker>();
    if (!worker_->submit({request, url, options})) {
        // After shutdown: ends at once, as a failure.
        request->complete(0, {}, "the network is shut down (" + url + ")", nullptr);
        return request;
    }
    inFlight_.push_back(request);
    return request;
}

int Http::inFlight() const {
    return static_cast<int>(std::count_if(inFlight_.begin(), inFlight_.end(), [](const auto& w) {
        auto r = w.lock();
        return r && !r->done();
    }));
}

void Http::pollInput() {
    if (!worker_) return;
    for (auto& result : worker_->takeResults()) {
        // The caller may have let go after the transfer ended; the result is then skipped before a
        // texture is made for it.
        auto request = result.request.lock();
        if (!request) continue;
        std::shared_ptr<Texture> texture;
        if (result.hasImage) texture = makeTexture(std::move(result.image));
        request->complete(result.status, std::move(result.body), std::move(result.error), std::move(texture));
    }
    // Comes after the deliveries, so requests completed in this pass leave the list at once.
    std::erase_if(inFlight_, [](const auto& w) {
        auto r = w.lock();
        return !r || r->done();
    });
}

}  // namespace engine
