/*
 * Runs HTTP transfers on one detached thread, with jobs going in and results coming out through a
 * Shared block. submit() queues a job and wakes the thread; run() gives each job a curl easy
 * handle, drives them all through one multi handle, turns ended transfers into results with
 * finish() and queues those for takeResults(). The thread and the HttpWorker each own a reference
 * to Shared, so it lasts until both have let go. stop() sets two flags: stopping ends the loop,
 * and abort makes onProgress() cut transfers short.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// The only schemes a fetch or a redirect may use: no file://, ftp://, gopher:// and the like.
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "FlipsideMoto/" FLIPSIDE_VERSION;
// How long the worker sleeps in curl when nothing happens; a wake-up cuts it short.
constexpr int kIdlePollMs = 1000;

void globalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The mutex guards pending, results and stopping. The worker thread drives multi; while it runs,
// other threads only call curl_multi_wakeup() on it, which libcurl allows from any thread.
struct HttpWorker::Shared {
    std::mutex mutex;
    std::vector<Job> pending;
    std::vector<Result> results;
    bool stopping = false;          // under mutex
    std::atomic<bool> abort{false}; // read by transfer callbacks
    CURLM* multi = nullptr;
    std::promise<void> exited;

    Shared() {
        globalInitOnce();
        multi = curl_multi_init();
    }
    ~Shared() {
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

// Curl keeps pointers to this object and to errorText, so it must stay at one address while easy
// exists; run() holds it by unique_ptr for that reason.
struct Transfer {
    HttpWorker::Job job;
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    const std::atomic<bool>* abort = nullptr;
};

// Stops the transfer the moment the body would pass the cap: libcurl's own size option only
// refuses bodies whose length is announced up front.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // A body of exactly maxBytes still passes: with a cap of 100 and 90 bytes held, 10 more are
    // taken and 11 stop the transfer.
    if (t->body.size() + length > t->job.options.maxBytes) {
        t->overCap = true;
        return length == 0 ? 1 : 0;  // any count other than `length` fails the transfer
    }
    t->body.append(data, length);
    return length;
}

// Curl calls this even while no data arrives, so a stalled transfer also notices that it has been
// abandoned. A nonzero return ends it with an error.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->abort->load() || t->job.request.expired()) return 1;  // nobody waits for it any more
    return 0;
}

CURL* makeEasy(Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    const HttpOptions& o = t.job.options;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    // run() gets from a finished easy handle back to its Transfer through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Signals affect the whole process, so curl must not use them for timeouts on this thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    // A count of 0 or less turns following off, so -1, which curl reads as no limit, cannot have
    // that effect. A redirect response is then the final one, and finish() reports it as an HTTP
    // error.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, o.verifyTls ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, o.verifyTls ? 2L : 0L);
    // Refuses an announced length past the cap before any of the body arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Curl skips the progress callback by default; 0 turns it on.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    return e;
}

HttpWorker::Result finish(Transfer& t, CURLcode code) {
    HttpWorker::Result r;
    r.request = t.job.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    const std::string where = " (" + t.job.url + ")";
    // Tested first because a stop in onBody() reaches code only as a general write error, which
    // would hide the real reason.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response larger than " + std::to_string(t.job.options.maxBytes) + " bytes" + where;
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t.errorText[0]) r.error += std::string(": ") + t.errorText;
        r.error += where;
    } else if (status < 200 || status > 299) {
        r.error = "HTTP " + std::to_string(status) + where;
    } else {
        r.body = std::move(t.body);
        if (t.job.options.decodeImage) {
            r.hasImage = decodeImage(r.body, t.job.options.imageLimits, r.image, r.error);
            if (!r.hasImage) r.error += where;
        }
    }
    // A failed decode happens after the body was moved in, so the body is dropped here: a result
    // with an error carries no text.
    if (!r.error.empty()) r.body.clear();
    return r;
}

void run(std::shared_ptr<HttpWorker::Shared> s) {
    std::vector<std::unique_ptr<Transfer>> active;
    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // Transfer goes last because curl still points into it.
    auto remove = [&](Transfer* t) {
        curl_multi_remove_handle(s->multi, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(active, [t](const std::unique_ptr<Transfer>& a) { return a.get() == t; });
    };
    for (;;) {
        std::vector<HttpWorker::Job> incoming;
        std::vector<HttpWorker::Result> failedToStart;
        {
            // The swap keeps the lock short, as handles are created after its release. Jobs still
            // pending when stopping is seen are not started.
            std::lock_guard lock(s->mutex);
            if (s->stopping) break;
            incoming.swap(s->pending);
        }
        for (auto& job : incoming) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->abort = &s->abort;
            t->easy = makeEasy(*t);
            if (!t->easy || curl_multi_add_handle(s->multi, t->easy) != CURLM_OK) {
                if (t->easy) curl_easy_cleanup(t->easy);
                HttpWorker::Result r;
                r.request = t->job.request;
                r.error = "cannot start the transfer (" + t->job.url + ")";
                failedToStart.push_back(std::move(r));
                continue;
            }
            active.push_back(std::move(t));
        }
        int running = 0;
        // Moves the transfers on without waiting for the network; handles added above start here.
        curl_multi_perform(s->multi, &running);
        std::vector<HttpWorker::Result> finished = std::move(failedToStart);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(s->multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied now, because removing the handle invalidates the message.
            const CURLcode code = m->data.result;
            // With the request gone there is nobody to tell, so finish() and its image decoding
            // are skipped.
            if (!t->job.request.expired()) finished.push_back(finish(*t, code));
            remove(t);
        }
        if (!finished.empty()) {
            std::lock_guard lock(s->mutex);
            for (auto& r : finished) s->results.push_back(std::move(r));
        }
        // Curl remembers a wake-up sent before this call, so a job queued since the swap does not
        // wait out the timeout.
        curl_multi_poll(s->multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    while (!active.empty()) remove(active.back().get());
    // Set once the easy handles are gone, so a stop() that sees it in time leaves no transfer
    // open.
    s->exited.set_value();
}

}  // namespace

HttpWorker::HttpWorker() : shared_(std::make_shared<Shared>()) {
    if (!shared_->multi) {
        Debug::logError("http: cannot start libcurl; every fetch will fail");
        // Makes submit() refuse jobs and stop() return at once; with no thread to set exited,
        // stop() would wait out the whole grace.
        stopped_ = true;
        return;
    }
    std::thread(run, shared_).detach();  // stop() waits for it through `exited`
}

HttpWorker::~HttpWorker() { stop(); }

bool HttpWorker::submit(Job job) {
    // Comes before the wake-up below, since a failed start leaves no multi handle to wake.
    if (stopped_) return false;
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return false;
    shared_->pending.push_back(std::move(job));
    curl_multi_wakeup(shared_->multi);
    return true;
}

std::vector<HttpWorker::Result> HttpWorker::takeResults() {
    std::vector<Result> out;
    std::lock_guard lock(shared_->mutex);
    out.swap(shared_->results);
    return out;
}

void HttpWorker::stop(std::chrono::milliseconds grace) {
    // A promise hands out its future only once, and the destructor calls stop() again after an
    // explicit stop.
    if (stopped_) return;
    stopped_ = true;
    auto exited = shared_->exited.get_future();
    {
        // The wake-up is sent under the lock: the thread sees `stopping` only after it, so it
        // never frees the multi handle while this call still uses it.
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->abort = true;
        curl_multi_wakeup(shared_->multi);
    }
    // On a timeout the thread still owns its reference to Shared, so it can finish after this
    // object is destroyed.
    if (exited.wait_for(grace) != std::future_status::ready)
        Debug::logWarning("http: the network thread is still busy; leaving it to finish alone");
}

}  // namespace engine
