#pragma once
// HttpRequest: one fetch, as the caller sees it. A worker thread runs the transfer; the result
// is filled in on the main thread while the engine runs a frame, so a timed sequence can wait
// with `co_await until([&] { return request->done(); })` and read the result right after.
// Until done() every result reads as empty.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    // True once the fetch has ended, whether it succeeded or not.
    bool done() const { return done_; }
    // Empty on success; otherwise why the fetch failed (an HTTP status of 400 or more, a
    // network error, a timeout, a body past the size cap, a refused redirect, an image that
    // could not be decoded). A failed fetch delivers no text and a byte count of 0.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The HTTP status of the last response, 0 when none arrived.
    int status() const { return status_; }
    // The body as received (bytes, not necessarily UTF-8).
    const std::string& text() const { return body_; }
    long long bytes() const { return static_cast<long long>(body_.size()); }
    // The decoded picture of an image request (HttpOptions::decodeImage), else null.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Filled in by the Http subsystem on the main thread.
    void complete(int status, std::string body, std::string error, std::shared_ptr<Texture> texture);

private:
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string body_;
    std::string error_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
