#pragma once
// The command-line options of the game window and of its tools: `--name` alone, or
// `--name VALUE`, applied in the order given.
#include <functional>
#include <string>
#include <vector>

class OptionParser {
public:
    // `unknownHint` follows the name of an unknown option in its error, e.g. " (see flipside --help)".
    explicit OptionParser(std::string unknownHint = "") : unknownHint_(std::move(unknownHint)) {}

    OptionParser& flag(const std::string& name, std::function<void()> set);
    OptionParser& flag(const std::string& name, bool& into);
    OptionParser& value(const std::string& name, std::string& into);
    // `set` may throw (std::invalid_argument, or std::stoi's errors) to refuse the value.
    OptionParser& value(const std::string& name, std::function<void(const std::string&)> set);

    // Throws std::invalid_argument for an unknown option or one missing its value; what a
    // handler throws passes through. Options before the bad one have been applied.
    void parse(const std::vector<std::string>& args) const;

private:
    struct Option {
        std::string name;
        bool takesValue;
        std::function<void(const std::string&)> set;
    };
    std::string unknownHint_;
    std::vector<Option> options_;
};
