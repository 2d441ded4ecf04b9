#pragma once
// Prefs: the game's player preferences, reachable from anywhere without a handle.
//
// A thin facade over the process-wide current PrefStore. The app installs the profile store at
// start-up; tests install their own with Prefs::Scope. With nothing installed, calls go to an
// in-memory store (and one warning line says so), so a component never crashes for want of a
// store. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace engine {

class Prefs {
public:
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static bool hasKey(std::string_view key);

    // True once the value is durable; a failed write is also named in the debug log.
    static bool setInt(std::string_view key, std::int32_t value);
    static bool setFloat(std::string_view key, float value);
    static bool setString(std::string_view key, std::string_view value);
    // All of them in one transaction, or none (see PrefStore::setAll).
    static bool setAll(const std::vector<PrefEntry>& entries);
    // Why progress is not being saved, or empty while it is (see PrefStore::saveProblem).
    static const std::string& saveProblem();

    // Makes `store` the current store; nullptr returns to the built-in in-memory one.
    static void install(std::shared_ptr<PrefStore> store);
    // The store calls go to now.
    static PrefStore& store();

    // Installs a store for its lifetime and puts the previous one back afterwards.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<PrefStore> store);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<PrefStore> previous_;
    };
};

}  // namespace engine
