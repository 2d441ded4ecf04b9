#pragma once
// UTF-8 helpers for text widgets: decoding to code points, counting and trimming.
#include <cstddef>
#include <string>
#include <vector>

namespace engine::utf8 {

// Code points of `text`; a malformed byte becomes U+FFFD.
std::vector<char32_t> decode(const std::string& text);
void append(std::string& out, char32_t codePoint);
std::size_t length(const std::string& text);
// Removes the last code point (no-op on an empty string).
void popBack(std::string& text);
// The first `count` code points of `text`.
std::string prefix(const std::string& text, std::size_t count);

}  // namespace engine::utf8
