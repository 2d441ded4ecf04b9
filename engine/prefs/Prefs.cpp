/*
 * Passes each preference call on to the store that is current at that moment. The lookup happens
 * afresh on every call, so an install or a Scope takes effect with the very next one. The slot
 * shares ownership of its store: replacing it may destroy the old one, and references obtained
 * from it then dangle.
 */
#include "engine/prefs/Prefs.h"

#include <utility>

#include "engine/core/Debug.h"

namespace engine {
namespace {

std::shared_ptr<PrefStore>& installed() {
    static std::shared_ptr<PrefStore> current;
    return current;
}

PrefStore& fallback() {
    // The initializer runs once per process, so the warning is logged once and values kept here
    // are still there after a later install(nullptr).
    static const std::shared_ptr<PrefStore> store = [] {
        Debug::logWarning("Prefs used before a profile store was installed; keeping preferences in memory");
        return PrefStore::openInMemory();
    }();
    return *store;
}

}  // namespace

PrefStore& Prefs::store() {
    const std::shared_ptr<PrefStore>& current = installed();
    return current ? *current : fallback();
}

void Prefs::install(std::shared_ptr<PrefStore> store) { installed() = std::move(store); }

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) { return store().getInt(key, defaultValue); }
float Prefs::getFloat(std::string_view key, float defaultValue) { return store().getFloat(key, defaultValue); }
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return store().getString(key, defaultValue);
}
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }

bool Prefs::setInt(std::string_view key, std::int32_t value) { return store().setInt(key, value); }
bool Prefs::setFloat(std::string_view key, float value) { return store().setFloat(key, value); }
bool Prefs::setString(std::string_view key, std::string_view value) { return store().setString(key, value); }
bool Prefs::setAll(const std::vector<PrefEntry>& entries) { return store().setAll(entries); }
const std::string& Prefs::saveProblem() { return store().saveProblem(); }

// Nested scopes must end in reverse order, since each one puts back exactly what it found.
Prefs::Scope::Scope(std::shared_ptr<PrefStore> store) : previous_(std::exchange(installed(), std::move(store))) {}
Prefs::Scope::~Scope() { installed() = std::move(previous_); }

}  // namespace engine
