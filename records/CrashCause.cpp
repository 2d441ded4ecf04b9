/*
 * Turns a logged contact into a sentence by cutting it at the first " hit ", tidying each half and
 * joining them again. For example, "upperArmLeft trigger hit ground 3" gives "Left upper arm hit
 * the ground".
 */
#include "records/CrashCause.h"

#include <cctype>

namespace records {
namespace {

// "upperArmLeft" -> "left upper arm": camel case into words, the side first.
std::string limbWords(const std::string& limb) {
    std::string words;
    for (const char c : limb) {
        // The empty check keeps a name that starts with a capital from gaining a leading space.
        if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* side : {"left", "right"}) {
        const std::string tail = std::string(" ") + side;
        // The side must follow another word: "upper arm left" is turned round, while a bare "left"
        // stays as it is.
        if (words.size() > tail.size() && words.compare(words.size() - tail.size(), tail.size(), tail) == 0)
            words = side + (" " + words.substr(0, words.size() - tail.size()));
    }
    return words;
}

// "ground 3" -> "ground": the pieces of a kind are numbered in the level file.
std::string objectWords(std::string object) {
    const auto space = object.find_last_of(' ');
    // Only an all-digit last word is dropped, so a two-word name without a number keeps both
    // words.
    if (space != std::string::npos && space + 1 < object.size() &&
        object.find_first_not_of("0123456789", space + 1) == std::string::npos)
        object.erase(space);
    return object;
}

}  // namespace

std::string crashCauseText(const std::string& contact) {
    const std::string hit = " hit ";
    const auto at = contact.find(hit);
    if (at == std::string::npos || at == 0) return "";
    std::string limb = contact.substr(0, at);
    const std::string trigger = " trigger";
    if (limb.size() > trigger.size() && limb.compare(limb.size() - trigger.size(), trigger.size(), trigger) == 0)
        limb.erase(limb.size() - trigger.size());
    const std::string object = objectWords(contact.substr(at + hit.size()));
    // An empty object means the contact ended right after " hit ". A non-empty limb also
    // guarantees that text[0] below is a letter of the limb, not the joining space.
    if (limb.empty() || object.empty()) return "";
    std::string text = limbWords(limb) + " hit the " + object;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace records
