#pragma once
// Timed sequences as C++20 coroutines:
//
//   Sequence LevelFail() {
//       co_await wait(1.5f);           // game seconds; stalls while the time scale is 0
//       co_await nextFrame();
//       co_await until([&] { return ready; });
//   }
//   startSequence("LevelFail", LevelFail());
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Sequence {
public:
    enum class WaitKind { None, Seconds, Frame, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double resumeAt = 0;         // game time, for Seconds
        long long resumeFrame = 0;   // frame count, for Frame
        std::function<bool()> condition;

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return handle_ != nullptr; }
    bool done() const { return !handle_ || handle_.done(); }
    // True when the wait it is suspended on is over at this game time and frame.
    bool ready(double gameTime, long long frame) const;
    // Runs up to the next wait (or to the end).
    void resume();

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_ = nullptr;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
// GCC 12 destroys a temporary inside a co_await expression twice, so a condition that owns
// something (a lambda capturing a shared_ptr, a std::function) must be a named local:
//   auto loaded = [page] { return page->done(); };
//   co_await until(loaded);
// Conditions capturing only references or raw pointers may be written in place.
template <class F>
WaitUntil until(F&& condition) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name this condition in a local before co_await until(...): GCC 12 destroys the temporary twice");
    return WaitUntil{std::function<bool()>(std::forward<F>(condition))};
}

}  // namespace engine
