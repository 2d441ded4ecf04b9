#include "scenes/readers/AssetFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "scenes/readers/AssetsDir.h"

namespace scenes {

std::string assetsDir() { return resolveAssetsDir(AssetsDirSources::fromProcess()); }

AssetFile AssetFile::load(const std::string& relativePath) {
    const std::string path = assetsDir() + "/" + relativePath;
    std::ifstream in(path);
    if (!in) throw AssetError(path + ": cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(path, buffer.str());
}

AssetFile AssetFile::parse(const std::string& name, const std::string& text) {
    AssetFile f;
    f.name_ = name;
    f.text_ = text;
    try {
        f.root_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        int line = 1;
        for (std::size_t i = 0; i < e.byte && i < text.size(); ++i) line += text[i] == '\n';
        throw AssetError(name + ":" + std::to_string(line) + ": not valid JSON (" + e.what() + ")");
    }
    return f;
}

int AssetFile::lineOf(const std::string& path) const {
    // The line where the field's name first appears, or for a missing field the nearest
    // enclosing one that is there: good enough to point a person at it.
    std::vector<std::string> names;
    std::string name;
    for (char ch : path + ".") {
        if (ch == '.' || ch == '[') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else if (ch == ']') {
            name.clear();  // an index, not a name
        } else {
            name += ch;
        }
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const auto at = text_.find("\"" + *it + "\"");
        if (at == std::string::npos) continue;
        int line = 1;
        for (std::size_t i = 0; i < at; ++i) line += text_[i] == '\n';
        return line;
    }
    return 1;
}

void AssetFile::fail(const std::string& path, const std::string& problem) const {
    throw AssetError(name_ + ":" + std::to_string(lineOf(path)) + ": field '" + path + "' " + problem);
}

const nlohmann::json& AssetFile::require(const nlohmann::json& parent, const char* key, const std::string& path) const {
    if (!parent.is_object() || !parent.contains(key)) fail(path, "is missing");
    return parent.at(key);
}

float AssetFile::number(const nlohmann::json& parent, const char* key, const std::string& path) const {
    const auto& v = require(parent, key, path);
    if (!v.is_number()) fail(path, "must be a number");
    return v.get<float>();
}

float AssetFile::number(const nlohmann::json& parent, const char* key, const std::string& path, float fallback) const {
    if (!parent.is_object() || !parent.contains(key)) return fallback;
    return number(parent, key, path);
}

engine::Vector2 AssetFile::vec2(const nlohmann::json& parent, const char* key, const std::string& path) const {
    const auto& v = require(parent, key, path);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(path, "must be a list of two numbers");
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vector3 AssetFile::vec3(const nlohmann::json& parent, const char* key, const std::string& path) const {
    const auto& v = require(parent, key, path);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(path, "must be a list of three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::string AssetFile::text(const nlohmann::json& parent, const char* key, const std::string& path,
                            const std::string& fallback) const {
    if (!parent.is_object() || !parent.contains(key)) return fallback;
    const auto& v = parent.at(key);
    if (!v.is_string()) fail(path, "must be text");
    return v.get<std::string>();
}

engine::Color AssetFile::color(const nlohmann::json& parent, const char* key, const std::string& path,
                               engine::Color fallback) const {
    const std::string hex = text(parent, key, path, "");
    if (hex.empty()) return fallback;
    if (hex.size() != 7 || hex[0] != '#') fail(path, "must be a colour like \"#a0b0c0\"");
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str() + 1, &end, 16);
    if (*end != '\0') fail(path, "must be a colour like \"#a0b0c0\"");
    return engine::Color::fromHex(static_cast<unsigned>(rgb));
}

}  // namespace scenes
