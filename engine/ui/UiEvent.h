#pragma once
// A list of handlers a widget calls when something happens to it (a click, a new value).
// Scene builders and components subscribe with addListener.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void addListener(Handler handler) { handlers_.push_back(std::move(handler)); }
    void removeAllListeners() { handlers_.clear(); }
    int listenerCount() const { return static_cast<int>(handlers_.size()); }

    // Calls every handler in subscription order. A handler may add listeners or clear the
    // list; the call in progress runs the handlers present when it began.
    void invoke(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
