#include "sdk/MainLoop.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sdk::MainLoop {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

// Runs the queue at the input point of every frame, just before Update.
class Pump : public engine::Subsystem {
public:
    void pollInput() override { runPending(); }
    // Whatever the old engine's objects asked for must not run in the next engine.
    ~Pump() override {
        std::lock_guard lock(queueMutex());
        queue().clear();
    }
};

}  // namespace

void post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(action));
}

void postAt(double due, std::function<void()> action) {
    post([due, action = std::move(action)]() mutable {
        if (engine::Time::realtimeSinceStartup() + 1e-9 >= due) action();
        else postAt(due, std::move(action));
    });
}

void attach() {
    if (engine::Engine::exists()) engine::Engine::current().subsystem<Pump>();
}

void runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex());
        batch.swap(queue());
    }
    for (auto& action : batch) action();
}

int pendingCount() {
    std::lock_guard lock(queueMutex());
    return static_cast<int>(queue().size());
}

}  // namespace sdk::MainLoop
