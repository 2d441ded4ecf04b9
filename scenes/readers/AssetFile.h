#pragma once
// Reading asset files (JSON). A malformed file is refused with a message naming the file,
// the line and the field; the loaders turn that into a clear error for the player or tester.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/MathTypes.h"

namespace scenes {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits every asset file obeys, so a few hostile bytes cannot make the game do unbounded work.
inline constexpr std::size_t kMaxAssetFileBytes = 1 << 20;  // 1 MiB; the largest shipped file is 15 KB
inline constexpr int kMaxAssetNesting = 32;                 // lists and objects inside each other
// Any number read from an asset file is finite and within this magnitude unless its field says
// otherwise (floats would overflow, physics would fly apart long before).
inline constexpr float kMaxAssetNumber = 1e6f;
// Positions in a level or on a bike, metres from the origin.
inline constexpr float kMaxCoordinate = 1e5f;

// The allowed values of a number field: [min, max], or (min, max] when `aboveMin`.
struct Range {
    float min = -kMaxAssetNumber;
    float max = kMaxAssetNumber;
    bool aboveMin = false;

    static constexpr Range between(float lo, float hi) { return {lo, hi, false}; }
    static constexpr Range positive(float hi) { return {0, hi, true}; }  // more than 0, at most hi
    bool holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    std::string describe() const;  // "positive (at most 100)", "a number between -1 and 1"
};
inline constexpr Range kCoordinate = Range::between(-kMaxCoordinate, kMaxCoordinate);
inline constexpr Range kAngle = Range::between(-360, 360);  // degrees
inline constexpr Range kLength = Range::positive(2000);    // metres: a piece's or volume's size
inline constexpr Range kMass = Range::positive(10000);     // kg

// An asset name that stays inside its folder: letters, digits, '-' and '_', with '/'-separated
// parts when `folders` (no "..", no leading or trailing '/'), at most 64 characters.
bool validAssetName(const std::string& name, bool folders);

// The assets folder (see AssetsDir.h for the order it is looked for in).
std::string assetsDir();

class AssetFile {
public:
    // Parses `relativePath` under the assets folder; throws AssetError (also for a file over
    // kMaxAssetFileBytes, a number too large for a double, or nesting deeper than kMaxAssetNesting).
    static AssetFile load(const std::string& relativePath);
    static AssetFile parse(const std::string& name, const std::string& text);

    const nlohmann::json& root() const { return root_; }
    const std::string& name() const { return name_; }

    // Field readers: `path` names the field in messages ("body.mass"). Numbers are finite and
    // within `range`; a field of the wrong type is refused, never ignored.
    const nlohmann::json& require(const nlohmann::json& parent, const char* key, const std::string& path) const;
    float number(const nlohmann::json& parent, const char* key, const std::string& path, Range range = {}) const;
    float number(const nlohmann::json& parent, const char* key, const std::string& path, float fallback,
                 Range range = {}) const;
    // A whole number within [min, max].
    int count(const nlohmann::json& parent, const char* key, const std::string& path, int min, int max) const;
    bool flag(const nlohmann::json& parent, const char* key, const std::string& path, bool fallback) const;
    // A list of at most `maxItems` entries (an absent optional list reads as empty).
    const nlohmann::json& list(const nlohmann::json& parent, const char* key, const std::string& path,
                               std::size_t maxItems) const;
    // An object, or nothing when the optional field is absent.
    const nlohmann::json* object(const nlohmann::json& parent, const char* key, const std::string& path) const;
    // A number inside a list or other value already found (`value` is the field at `path`).
    float numberAt(const nlohmann::json& value, const std::string& path, Range range = {}) const;
    engine::Vector2 vec2(const nlohmann::json& parent, const char* key, const std::string& path,
                         Range range = kCoordinate) const;
    engine::Vector3 vec3(const nlohmann::json& parent, const char* key, const std::string& path,
                         Range range = kCoordinate) const;
    std::string text(const nlohmann::json& parent, const char* key, const std::string& path,
                     const std::string& fallback) const;
    engine::Color color(const nlohmann::json& parent, const char* key, const std::string& path,
                        engine::Color fallback) const;
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const;

private:
    int lineOf(const std::string& key) const;
    std::string name_;
    std::string text_;
    nlohmann::json root_;
};

}  // namespace scenes
