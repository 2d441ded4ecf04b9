/*
 * Runs one preference command from its words and returns the exit status. Arguments are split and
 * checked first, and the value for a set is converted before the profile is opened, so bad usage
 * never creates or touches a file. Only then is the store opened and the command carried out.
 * Results go to `out` and every complaint to `err`, which keeps the output fit for piping.
 */
#include "engine/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefStore.h"

namespace engine {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// `words` starts with the command once parsing is done. An empty `dataDir` means no folder was
// given, and an empty `type` means the value's type is to be inferred.
struct Options {
    std::vector<std::string> words;
    std::string dataDir;
    std::optional<PrefType> type;
    bool help = false;
};

// The whole text must be the number: from_chars stops at the first foreign character, so the end
// check turns down "12abc". Leading spaces and a plus sign are refused too, and 2147483648 fails
// as out of range.
std::optional<std::int32_t> parseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Takes exponents, so "1e3" gives 1000, and also "inf" and "nan"; callers that want a finite
// number must check. "1e99" is out of a float's range and gives nothing.
std::optional<float> parseFloat(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string formatValue(const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char text[64];
        // Shortest text that reads back as the same float: 0.33 rather than 0.330000013.
        const auto result = std::to_chars(text, text + sizeof text, *f);
        // to_chars writes no terminating zero, so the text's end comes from result.ptr. The
        // shortest form of a float, such as -1.1754944e-38, fits the buffer with plenty to spare.
        return std::string(text, result.ptr);
    }
    return std::get<std::string>(value);
}

std::string escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xc3 would then be negative, pass the <
        // 0x20 test and index kHex out of bounds. As unsigned, bytes from 0x80 up are copied
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            // Doubling the backslash keeps a real tab (\t) distinct from a text that contains a
            // backslash followed by t (\\t).
            case '\\': result += "\\\\"; break;
            case '\t': result += "\\t"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    // Always two digits: byte 0x1b gives 1 and b, written as \x1b.
                    result += "\\x";
                    result += kHex[byte >> 4];
                    result += kHex[byte & 0xf];
                } else {
                    result += c;
                }
        }
    }
    return result;
}

std::string listLine(const std::string& key, const PrefValue& value) {
    std::string text = escaped(key) + '\t' + prefTypeName(prefTypeOf(value)) + '\t';
    text += std::holds_alternative<std::string>(value) ? escaped(std::get<std::string>(value)) : formatValue(value);
    return text;
}

void printUsage(std::ostream& stream, std::string_view name) {
    stream << "usage: " << name << " list [--data-dir DIR]\n"
           << "       " << name << " get KEY [--data-dir DIR]\n"
           << "       " << name << " set KEY VALUE [--int|--float|--text] [--data-dir DIR]\n"
           << "Without a type option VALUE is stored as an int if it reads as a 32-bit integer,\n"
           << "else as a float if it reads as a finite number, else as text.\n"
           << "Put -- before a KEY or VALUE that starts with --.\n";
}

// Splits `args` into words and options. Returns an error message, empty when the args are fine.
std::string parseArgs(const std::vector<std::string>& args, Options& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a double dash marks an option, so a negative number such as -5 is an ordinary word
        // and needs no -- before it.
        if (optionsEnded || !arg.starts_with("--")) {
            options.words.push_back(arg);
            continue;
        }
        std::optional<PrefType> type;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--data-dir") {
            if (i + 1 == args.size()) return "--data-dir needs a folder";
            // Takes the next word whatever it looks like, even one that starts with --, and steps
            // the loop past it.
            options.dataDir = args[++i];
            if (options.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg.starts_with("--data-dir=")) {
            options.dataDir = arg.substr(std::string_view("--data-dir=").size());
            if (options.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg == "--int") {
            type = PrefType::Int;
        } else if (arg == "--float") {
            type = PrefType::Float;
        } else if (arg == "--text") {
            type = PrefType::Text;
        } else if (arg == "--help") {
            options.help = true;
        } else {
            return "unknown option " + arg;
        }
        if (type) {
            // Repeating the same type is harmless; only two different ones conflict.
            if (options.type && *options.type != *type) return "choose one of --int, --float and --text";
            options.type = type;
        }
    }
    // Done after the options are taken out, so "profile" is also recognized when an option comes
    // before it. Only one such word is dropped.
    if (!options.words.empty() && options.words.front() == "profile") options.words.erase(options.words.begin());
    return {};
}

// The value `text` stands for, under the type asked for or the inferred one.
std::optional<PrefValue> valueFor(const std::string& text, std::optional<PrefType> type) {
    // Tries the narrowest reading first: "7" becomes an int, "2147483648" overflows that and
    // becomes a float, "0.5" a float, and "+5" stays text because neither parser takes a plus
    // sign.
    if (!type) {
        if (auto i = parseInt(text)) return PrefValue(std::in_place_type<std::int32_t>, *i);
        // Without the finite check the plain words "inf" and "nan" would be stored as floats
        // instead of text.
        if (auto f = parseFloat(text); f && std::isfinite(*f)) return PrefValue(std::in_place_type<float>, *f);
        return PrefValue(std::in_place_type<std::string>, text);
    }
    switch (*type) {
        case PrefType::Int:
            if (auto i = parseInt(text)) return PrefValue(std::in_place_type<std::int32_t>, *i);
            return std::nullopt;
        case PrefType::Float:
            if (auto f = parseFloat(text)) return PrefValue(std::in_place_type<float>, *f);
            return std::nullopt;
        case PrefType::Text:
            break;
    }
    return PrefValue(std::in_place_type<std::string>, text);
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    std::string_view commandName) {
    Options options;
    const std::string name(commandName);
    auto usageError = [&](const std::string& message) {
        err << name << ": " << message << "\n";
        printUsage(err, name);
        return kExitUsage;
    };

    if (std::string error = parseArgs(args, options); !error.empty()) return usageError(error);
    // Comes after the parse error but before the word checks, so --help works without a command,
    // while an unknown option beside it is still bad usage.
    if (options.help) {
        printUsage(out, name);
        return kExitOk;
    }
    if (options.words.empty()) return usageError("missing command");

    const std::string& command = options.words.front();
    // Counts include the command itself, and 0 marks an unknown one. The message below subtracts
    // it again: set expects 3 words and is said to take 2 arguments.
    const std::size_t expectedWords = command == "list" ? 1 : command == "get" ? 2 : command == "set" ? 3 : 0;
    if (expectedWords == 0) return usageError("unknown command '" + command + "'");
    if (options.words.size() != expectedWords)
        return usageError(command + " takes " + std::to_string(expectedWords - 1) + " argument(s)");
    if (options.type && command != "set") return usageError("--int, --float and --text only go with set");

    std::optional<PrefValue> newValue;
    if (command == "set") {
        newValue = valueFor(options.words[2], options.type);
        // Only an explicit --int or --float can leave this empty, as text and inference accept
        // anything; hence the two wordings.
        if (!newValue)
            return usageError("'" + options.words[2] + "' is not " +
                              (options.type == PrefType::Int ? "a 32-bit integer" : "a float"));
    }

    const std::shared_ptr<PrefStore> store = openProfileStore(options.dataDir);
    // An in-memory fallback would make list look like an empty profile and let set report success
    // for a value that is lost on exit. A read-only profile still has its file and passes: list
    // and get work, and set fails at the write.
    if (!store->isPersistent()) {
        err << name << ": cannot open the profile in '"
            << resolveDataDir(DataDirSources::fromEnvironment(options.dataDir)).string()
            << "'; nothing was read or written\n";
        return kExitFailure;
    }
    // Not a failure: the command carries on with the fresh store, where list prints nothing and
    // get finds no key.
    if (store->movedAside())
        err << name << ": the profile file was damaged; moved it to '" << store->movedAside()->string()
            << "' and started a fresh one\n";

    if (command == "list") {
        for (const PrefEntry& entry : store->entries()) out << listLine(entry.key, entry.value) << "\n";
        return kExitOk;
    }
    // The word count check above guarantees this index for both get and set.
    const std::string& key = options.words[1];
    if (command == "get") {
        const std::optional<PrefValue> value = store->get(key);
        if (!value) {
            err << name << ": no value under '" << escaped(key) << "'\n";
            return kExitFailure;
        }
        out << formatValue(*value) << "\n";
        return kExitOk;
    }
    // Only set gets this far, and it has returned already if its value could not be converted, so
    // newValue is filled.
    if (!store->set(key, *newValue)) {
        err << name << ": could not write '" << escaped(key) << "' (see the log line above)\n";
        return kExitFailure;
    }
    // Echoes the entry as list would, which shows the type that was inferred: setting volume to
    // 0.50 prints volume, float and 0.5.
    out << listLine(key, *newValue) << "\n";
    return kExitOk;
}

}  // namespace engine
