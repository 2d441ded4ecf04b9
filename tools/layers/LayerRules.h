#pragma once
// The layer rule of the source tree, as the build declares it, and its check.
//
// Each library folder may include its own headers and those of the libraries it uses, all the
// way down (the build writes that list: `build/layers/rules.txt`). Any other include of a
// project header is a violation, unless the allow-list (cmake/sideways-includes.txt) names that
// exact file and that exact header: the sideways reaches the component design needs, a
// component using another subsystem's live object through its class-wide slot.
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace layers {

struct Folder {
    std::string path;               // "ride", "scenes/readers"
    std::vector<std::string> sees;  // the folders its files may include, itself first; "*" is every folder
};

struct AllowedInclude {
    std::string file;    // "ride/BodyTrigger.cpp"
    std::string header;  // "race/GameController1.h"
    int line = 0;        // its line in the allow-list
};

struct Rules {
    std::vector<Folder> folders;
    std::vector<AllowedInclude> allowed;
    std::string allowListName = "allow-list";  // how messages name the allow-list file
};

// "FOLDER: SEEN SEEN ..." lines; '#' starts a comment. Throws std::runtime_error naming the line.
std::vector<Folder> parseFolders(std::istream& in, const std::string& name);
// "FILE HEADER WHY..." lines; '#' starts a comment. Every entry needs its reason.
std::vector<AllowedInclude> parseAllowList(std::istream& in, const std::string& name);

struct Include {
    int line;
    std::string path;
};
// Every #include of a source text ("..." or <...>) with its 1-based line.
std::vector<Include> includesOf(const std::string& text);

struct Report {
    std::vector<std::string> problems;  // "FILE:LINE: what is wrong", one per problem
    int files = 0;
    int includes = 0;      // includes of project headers
    int allowedUsed = 0;   // of those, let through by the allow-list
};

// Checks every .h/.hpp/.cpp file under the listed folders of `root`; a file belongs to the
// deepest listed folder that holds it.
Report check(const Rules& rules, const std::filesystem::path& root);

}  // namespace layers
