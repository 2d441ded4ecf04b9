#pragma once
// Class-wide state: the static slots of classes (a component's `instance`, a flag or a choice
// that outlives its scene) and process-wide caches. Each one registers here, once, how it goes
// back to its starting value. An Engine created while no other is running resets them all, so
// engine after engine in one process starts as a fresh process would. A scratch engine made
// inside a running one (a trial build) leaves them alone.
//
// Registering a slot next to its definition, in the class's .cpp:
//     Ref<GameController1> GameController1::instance;
//     static const engine::ClassSlot instanceSlot("GameController1::instance", GameController1::instance);
// The value the slot holds at that moment (its initialiser) is the one it is reset to.
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace ClassState {
void add(std::string name, std::function<void()> reset);
// Every registered slot back to its starting value, in registration order.
void resetAll();
// The registered slots' names, in registration order.
std::vector<std::string> names();
}  // namespace ClassState

class ClassSlot {
public:
    template <class T>
    ClassSlot(const char* name, T& slot) {
        ClassState::add(name, [&slot, start = slot] { slot = start; });
    }
    // For state that cannot be copied (an owned object, a cache): `reset` clears it.
    static ClassSlot resetBy(const char* name, std::function<void()> reset) {
        return ClassSlot(Custom{}, name, std::move(reset));
    }

private:
    struct Custom {};
    ClassSlot(Custom, const char* name, std::function<void()> reset) { ClassState::add(name, std::move(reset)); }
};

}  // namespace engine
