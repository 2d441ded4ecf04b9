/*
 * Reads and writes UTF-8 one code point at a time. Decoding, counting and trimming all step
 * through sequenceAt, so they agree on where a character ends, and a malformed byte counts as one
 * character in each of them.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the sequence starting at text[i], 1 for a malformed byte.
std::size_t sequenceAt(const std::string& text, std::size_t i, char32_t& cp) {
    // The lead byte gives the length and the top bits, and each further byte adds six: E2 82 AC
    // starts as 2, becomes 0x82 and ends as 0x20AC. text[i] must exist.
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        cp = kReplacement;
        return 1;
    }
    if (i + n > text.size()) {
        cp = kReplacement;
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if (!continuation(cc)) {
            // Only the lead byte is consumed, so decoding resumes at the next byte and a valid
            // character after a broken one is not lost.
            cp = kReplacement;
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return n;
}
}  // namespace

std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        i += sequenceAt(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    // Picks the shortest form for the value: 0xE9 takes two bytes, 0xC0 | 3 and 0x80 | 0x29,
    // giving C3 A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        char32_t cp = 0;
        i += sequenceAt(text, i, cp);
    }
    return n;
}

void popBack(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    // Step back over continuation bytes, but never further than one sequence.
    while (i > 0 && continuation(static_cast<unsigned char>(text[i])) && text.size() - i < 4) --i;
    char32_t cp = 0;
    // For 'a' followed by a stray 0x82 the walk back stops at 'a', whose length 1 is not the 2
    // bytes left, so only the stray byte goes.
    if (sequenceAt(text, i, cp) != text.size() - i) i = text.size() - 1;  // malformed tail: drop one byte
    text.erase(i);
}

std::string prefix(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    // Stops early when the text is shorter than count and then returns all of it.
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        char32_t cp = 0;
        i += sequenceAt(text, i, cp);
    }
    return text.substr(0, i);
}

}  // namespace engine::utf8
