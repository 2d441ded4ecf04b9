/*
 * Builds a table of named options and their handlers, then walks the words once, running each
 * match's handler on the spot.
 */
#include "app/OptionParser.h"

#include <stdexcept>

OptionParser& OptionParser::flag(const std::string& name, std::function<void()> set) {
    // The wrapper drops the string argument, so flags and valued options share one handler type.
    options_.push_back({name, false, [set = std::move(set)](const std::string&) { set(); }});
    return *this;
}

OptionParser& OptionParser::flag(const std::string& name, bool& into) {
    // `into` is held by reference, so it must still exist when parse() runs.
    return flag(name, [&into] { into = true; });
}

OptionParser& OptionParser::value(const std::string& name, std::string& into) {
    return value(name, [&into](const std::string& v) { into = v; });
}

OptionParser& OptionParser::value(const std::string& name, std::function<void(const std::string&)> set) {
    options_.push_back({name, true, std::move(set)});
    return *this;
}

void OptionParser::parse(const std::vector<std::string>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* option = nullptr;
        for (const Option& o : options_)
            if (o.name == a) option = &o;
        if (!option) throw std::invalid_argument("unknown option " + a + unknownHint_);
        if (!option->takesValue) {
            option->set("");
            continue;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        // The next word is taken whatever it looks like: "--bike --gles" sets the bike to
        // "--gles".
        option->set(args[++i]);
    }
}
