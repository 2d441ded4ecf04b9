#pragma once
// The limits one HTTP fetch runs under. Every field has a safe default; the Http subsystem
// holds the defaults for new requests (Http::defaults()), and a caller may pass its own.
#include <cstddef>

namespace engine {

struct ImageLimits {
    // Images wider or taller than this are refused before their pixels are decoded.
    int maxWidth = 2048;   // pixels
    int maxHeight = 2048;  // pixels
};

struct HttpOptions {
    long connectTimeoutMs = 10'000;  // to open the connection (and finish TLS)
    long totalTimeoutMs = 30'000;    // the whole transfer, redirects included
    // Bodies longer than this stop the transfer as soon as they pass it, whatever the server
    // announced; the request ends with an error.
    std::size_t maxBytes = 8u * 1024 * 1024;
    // Redirects are followed only to http and https, at most this many (0: none).
    int maxRedirects = 5;
    // Checks the server's certificate and host name. Turn off only for a local test server.
    bool verifyTls = true;
    // Decode the body as an image (PNG) on the worker thread; a body that
    // is not a picture, or one past `imageLimits`, ends the request with an error.
    bool decodeImage = false;
    ImageLimits imageLimits;
};

}  // namespace engine
