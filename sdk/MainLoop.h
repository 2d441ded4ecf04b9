#pragma once
// The SDK stand-ins report back the way the phone SDKs do: on the engine's main thread.
// Anything an SDK answers later (a load that completes, a consent form that closes) is posted
// here, from any thread, and runs at the start of the next frame, before the components'
// Update. The current engine pumps the queue once attach() was called on the main thread.
#include <functional>

namespace sdk::MainLoop {

// Queues `action` for the main loop. Safe from any thread.
void post(std::function<void()> action);
// Queues `action` for the first frame at or after `due`, in real seconds since start-up
// (engine::Time::realtimeSinceStartup): a latency that a paused game does not stretch.
void postAt(double due, std::function<void()> action);
// Makes the current engine run posted actions every frame. Main thread; idempotent.
void attach();
// Runs everything posted so far, oldest first (actions posted meanwhile wait for the next call).
void runPending();
// How many actions wait.
int pendingCount();

}  // namespace sdk::MainLoop
