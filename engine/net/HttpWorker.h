#pragma once
// HttpWorker: one thread that runs every transfer at once through libcurl's multi interface,
// so a stalled server never holds up another fetch. Results wait in a queue until the main
// thread takes them. Stopping never waits on the network: transfers under way are dropped,
// and a thread that has not left after a short grace is let go on its own.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpOptions.h"
#include "engine/net/ImageDecoder.h"

namespace engine {

class HttpRequest;

class HttpWorker {
public:
    struct Job {
        std::weak_ptr<HttpRequest> request;  // a job whose request is gone is dropped early
        std::string url;
        HttpOptions options;
    };
    struct Result {
        std::weak_ptr<HttpRequest> request;
        int status = 0;
        std::string body;
        std::string error;
        bool hasImage = false;
        DecodedImage image;
    };

    HttpWorker();
    ~HttpWorker();  // stop()
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // False once stopped.
    bool submit(Job job);
    std::vector<Result> takeResults();
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool stopped_ = false;
};

}  // namespace engine
