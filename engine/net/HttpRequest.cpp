/*
 * Stores the outcome of a fetch once: the first complete() wins, and a failure keeps its status
 * but drops body and texture.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::complete(int status, std::string body, std::string error, std::shared_ptr<Texture> texture) {
    if (done_) return;
    status_ = status;
    error_ = std::move(error);
    if (error_.empty()) {
        body_ = std::move(body);
        texture_ = std::move(texture);
    }
    done_ = true;
}

}  // namespace engine
