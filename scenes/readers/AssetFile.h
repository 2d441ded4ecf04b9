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

// The assets folder (see AssetsDir.h for the order it is looked for in).
std::string assetsDir();

class AssetFile {
public:
    // Parses `relativePath` under the assets folder; throws AssetError.
    static AssetFile load(const std::string& relativePath);
    static AssetFile parse(const std::string& name, const std::string& text);

    const nlohmann::json& root() const { return root_; }
    const std::string& name() const { return name_; }

    // Field readers: `path` names the field in messages ("body.mass").
    const nlohmann::json& require(const nlohmann::json& parent, const char* key, const std::string& path) const;
    float number(const nlohmann::json& parent, const char* key, const std::string& path) const;
    float number(const nlohmann::json& parent, const char* key, const std::string& path, float fallback) const;
    engine::Vector2 vec2(const nlohmann::json& parent, const char* key, const std::string& path) const;
    engine::Vector3 vec3(const nlohmann::json& parent, const char* key, const std::string& path) const;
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
