/*
 * Turns JSON text into a tree that loaders read field by field, with every refusal thrown as an
 * AssetError. load finds the file and hands its text to parse, which checks size and nesting
 * before it builds the tree. The field readers then check presence, type and range, and report
 * through fail, which uses the text kept by parse to find a line number. References and pointers
 * they return lead into that tree, so the AssetFile must outlive them; an absent list is the
 * exception.
 */
#include "scenes/readers/AssetFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "scenes/readers/AssetsDir.h"

namespace scenes {

// Worked out afresh on each call, so a change to the environment shows at the next load.
std::string assetsDir() { return resolveAssetsDir(AssetsDirSources::fromProcess()); }

AssetFile AssetFile::load(const std::string& relativePath) {
    const std::string path = assetsDir() + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be opened");
    // One byte more than the limit is asked for: a file of exactly kMaxAssetFileBytes passes,
    // while a longer one fills the extra byte and is refused without reading the rest of it.
    std::string text(kMaxAssetFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is what was really read; without the cut, the unused zero bytes would reach the
    // parser as text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxAssetFileBytes)
        throw AssetError(path + ": larger than " + std::to_string(kMaxAssetFileBytes / 1024) + " KB, not an asset file");
    return parse(path, text);
}

namespace {

int lineAt(const std::string& text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// Where lists and objects first nest deeper than the limit, or npos. Brackets inside strings
// do not count.
std::size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character too, so the quote in \" does not end the string and
            // expose its brackets to the count.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > kMaxAssetNesting) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The standard reader, keeping the position of the first error: a number too large for a
// double is reported by the library without one.
class PositionedReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    // The false turns off the base class's exceptions, so errors end up in parse_error below and
    // parse can add the name and line.
    explicit PositionedReader(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& e) {
        errorAt = position;
        error = e.what();
        return false;
    }
    std::size_t errorAt = 0;
    std::string error;
};

}  // namespace

AssetFile AssetFile::parse(const std::string& name, const std::string& text) {
    AssetFile f;
    f.name_ = name;
    // Kept after parsing because the tree holds no positions; lineOf searches this text when a
    // field is refused later.
    f.text_ = text;
    if (text.size() > kMaxAssetFileBytes)
        throw AssetError(name + ": larger than " + std::to_string(kMaxAssetFileBytes / 1024) + " KB, not an asset file");
    // Runs on the raw text, before any nested values are built. Depth 32 passes, and the bracket
    // that opens level 33 gives the reported line.
    if (const std::size_t at = tooDeepAt(text); at != std::string::npos)
        throw AssetError(name + ":" + std::to_string(lineAt(text, at)) + ": lists and objects nest deeper than " +
                         std::to_string(kMaxAssetNesting));
    PositionedReader reader(f.root_);
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.error.empty()) {
        // The library counts the position one past the offending character.
        const std::size_t at = reader.errorAt > 0 ? reader.errorAt - 1 : 0;
        throw AssetError(name + ":" + std::to_string(lineAt(text, at)) + ": not valid JSON (" + reader.error + ")");
    }
    return f;
}

int AssetFile::lineOf(const std::string& path) const {
    // The line where the field's name first appears, or for a missing field the nearest
    // enclosing one that is there: good enough to point a person at it.
    std::vector<std::string> names;
    std::string name;
    // The added dot flushes the last name. "parts[2].size" gives "parts" and "size": '[' stores
    // "parts", ']' drops the 2, and the dot after it finds nothing to store.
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
    // Gives messages such as "bike.json:12: field 'body.mass' must be a number".
    throw AssetError(name_ + ":" + std::to_string(lineOf(path)) + ": field '" + path + "' " + problem);
}

std::string Range::describe() const {
    // A stream drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give
    // "0.500000".
    auto show = [](float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    if (aboveMin && min == 0) return "positive (at most " + show(max) + ")";
    return aboveMin ? "more than " + show(min) + " and at most " + show(max)
                    : "a number between " + show(min) + " and " + show(max);
}

bool validAssetName(const std::string& name, bool folders) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) return false;
    for (char ch : name) {
        if (ch == '/' && folders) continue;
        // The cast matters because isalnum is undefined for negative values, which bytes above 127
        // become where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    }
    return true;
}

const nlohmann::json& AssetFile::require(const nlohmann::json& parent, const char* key, const std::string& path) const {
    // fail never returns, so the lookup below runs only on an object that has the key.
    if (!parent.is_object() || !parent.contains(key)) fail(path, "is missing");
    return parent.at(key);
}

float AssetFile::numberAt(const nlohmann::json& v, const std::string& path, Range range) const {
    if (!v.is_number()) fail(path, "must be a number");
    // Checked as a double and narrowed only afterwards, so 1e40 is refused by the range instead of
    // overflowing the float.
    const double d = v.get<double>();
    if (!std::isfinite(d) || !range.holds(d)) fail(path, "must be " + range.describe());
    return static_cast<float>(d);
}

float AssetFile::number(const nlohmann::json& parent, const char* key, const std::string& path, Range range) const {
    return numberAt(require(parent, key, path), path, range);
}

float AssetFile::number(const nlohmann::json& parent, const char* key, const std::string& path, float fallback,
                        Range range) const {
    // Only an absent key takes the fallback, which is not checked against the range; a key holding
    // null goes on and is refused as not a number.
    if (!parent.is_object() || !parent.contains(key)) return fallback;
    return number(parent, key, path, range);
}

int AssetFile::count(const nlohmann::json& parent, const char* key, const std::string& path, int min, int max) const {
    const auto& v = require(parent, key, path);
    if (!v.is_number()) fail(path, "must be a whole number");
    const double d = v.get<double>();
    // 3.0 counts as whole and 3.5 does not. Testing the bounds before the cast matters, since
    // converting a double outside int's range is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < min || d > max)
        fail(path, "must be a whole number between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(d);
}

bool AssetFile::flag(const nlohmann::json& parent, const char* key, const std::string& path, bool fallback) const {
    if (!parent.is_object() || !parent.contains(key)) return fallback;
    const auto& v = parent.at(key);
    if (!v.is_boolean()) fail(path, "must be true or false");
    return v.get<bool>();
}

const nlohmann::json& AssetFile::list(const nlohmann::json& parent, const char* key, const std::string& path,
                                      std::size_t maxItems) const {
    // Static because a reference is returned: a local array would be gone before the caller could
    // loop over it.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!parent.is_object() || !parent.contains(key)) return empty;
    const auto& v = parent.at(key);
    if (!v.is_array()) fail(path, "must be a list");
    if (v.size() > maxItems) fail(path, "has " + std::to_string(v.size()) + " entries; at most " + std::to_string(maxItems));
    return v;
}

const nlohmann::json* AssetFile::object(const nlohmann::json& parent, const char* key, const std::string& path) const {
    if (!parent.is_object() || !parent.contains(key)) return nullptr;
    const auto& v = parent.at(key);
    if (!v.is_object()) fail(path, "must be an object ({ ... })");
    return &v;
}

engine::Vector2 AssetFile::vec2(const nlohmann::json& parent, const char* key, const std::string& path, Range range) const {
    const auto& v = require(parent, key, path);
    // The size is tested before the elements are indexed, as indexing a const array past its end
    // is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(path, "must be a list of two numbers");
    return {numberAt(v[0], path, range), numberAt(v[1], path, range)};
}

engine::Vector3 AssetFile::vec3(const nlohmann::json& parent, const char* key, const std::string& path, Range range) const {
    const auto& v = require(parent, key, path);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(path, "must be a list of three numbers");
    return {numberAt(v[0], path, range), numberAt(v[1], path, range), numberAt(v[2], path, range)};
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
    // strtoul stops at the first character it cannot use, so "#a0b0cg" leaves `end` at the g and
    // is refused.
    if (*end != '\0') fail(path, "must be a colour like \"#a0b0c0\"");
    return engine::Color::fromHex(static_cast<unsigned>(rgb));
}

}  // namespace scenes
