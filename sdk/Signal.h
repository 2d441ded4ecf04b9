#pragma once
// A notification an SDK raises (an advert loaded, a reward granted): handlers subscribe and
// later unsubscribe with the id they were given.
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void unsubscribe(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    int subscriberCount() const { return static_cast<int>(handlers_.size()); }
    void clear() { handlers_.clear(); }

    // Calls the handlers subscribed when the call began, in subscription order.
    void emit(Args... args) const {
        const auto entries = handlers_;
        for (const Entry& e : entries)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace sdk
