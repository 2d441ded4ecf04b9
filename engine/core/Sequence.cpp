/*
 * Suspends and resumes timed sequences. Each co_await records its wait in the promise, ready()
 * tests that record, and resume() runs the body to its next wait.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

// Logs instead of rethrowing, so the caller of resume() is unaffected; the coroutine then reaches
// its final suspend and counts as done.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::logError(std::string("timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::logError("timed sequence stopped by an unknown exception");
    }
}

bool Sequence::ready(double gameTime, long long frame) const {
    if (!handle_ || handle_.done()) return false;
    const promise_type& p = handle_.promise();
    switch (p.kind) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return gameTime >= p.resumeAt;
        case WaitKind::Frame: return frame >= p.resumeFrame;
        case WaitKind::Until: return !p.condition || p.condition();
    }
    return true;
}

void Sequence::resume() {
    if (!handle_ || handle_.done()) return;
    // Clears the old wait first; the next co_await records a new one.
    handle_.promise().kind = WaitKind::None;
    handle_.resume();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().kind = Sequence::WaitKind::Seconds;
    // Fixed once, on suspension: wait(1.5f) at time 10 is due at 11.5.
    h.promise().resumeAt = Time::time() + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().kind = Sequence::WaitKind::Frame;
    // The + 1 prevents a second run within the same frame.
    h.promise().resumeFrame = Time::frameCount() + 1;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    h.promise().kind = Sequence::WaitKind::Until;
    h.promise().condition = condition;
}

}  // namespace engine
