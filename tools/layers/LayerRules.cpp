/*
 * Checks the includes of a source tree against a list of which folder may see which. The two
 * parsers turn the rule texts into folders and allowed exceptions, and fail with name and line on
 * a malformed one. The check then assigns each source file and each included path to the deepest
 * listed folder holding it, and compares the two folders. Exceptions are checked in the other
 * direction as well: an entry that no include relies on is itself a problem, so the list cannot go
 * stale.
 */
#include "tools/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace layers {
namespace {

// Without a '#', find gives npos and substr keeps the whole line.
std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

[[noreturn]] void fail(const std::string& name, int line, const std::string& what) {
    throw std::runtime_error(name + ":" + std::to_string(line) + ": " + what);
}

// The slash test keeps "tools/layersOld/a.h" out of "tools/layers"; the folder's own path is not
// under itself either.
bool isUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The deepest listed folder that holds `path`, or nullptr.
const Folder* ownerOf(const std::vector<Folder>& folders, const std::string& path) {
    // With "tools" and "tools/layers" both listed, "tools/layers/a.h" belongs to the latter. Of
    // two equal entries the first wins.
    const Folder* best = nullptr;
    for (const Folder& f : folders)
        if (isUnder(path, f.path) && (!best || f.path.size() > best->path.size())) best = &f;
    return best;
}

// Names must match exactly: seeing "tools" gives no sight of a listed "tools/layers", and a folder
// sees its own headers only when it lists itself or "*".
bool sees(const Folder& from, const std::string& folder) {
    return std::find(from.sees.begin(), from.sees.end(), "*") != from.sees.end() ||
           std::find(from.sees.begin(), from.sees.end(), folder) != from.sees.end();
}

std::string seenList(const Folder& f) {
    std::string out;
    for (const std::string& s : f.sees) out += (out.empty() ? "" : ", ") + s + "/";
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

}  // namespace

std::vector<Folder> parseFolders(std::istream& in, const std::string& name) {
    std::vector<Folder> folders;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        const std::string text = withoutComment(line);
        if (words(text).empty()) continue;
        const auto colon = text.find(':');
        if (colon == std::string::npos) fail(name, n, "expected \"FOLDER: SEEN ...\"");
        const std::vector<std::string> folder = words(text.substr(0, colon));
        if (folder.size() != 1) fail(name, n, "expected one folder before ':'");
        // Nothing after the colon is valid and means the folder sees no other.
        folders.push_back({folder[0], words(text.substr(colon + 1))});
    }
    return folders;
}

std::vector<AllowedInclude> parseAllowList(std::istream& in, const std::string& name) {
    std::vector<AllowedInclude> allowed;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        const std::vector<std::string> w = words(withoutComment(line));
        if (w.empty()) continue;
        // Comments are already cut off here, so a reason written after '#' does not count. The
        // reason must be there but is not stored.
        if (w.size() < 3) fail(name, n, "expected \"FILE HEADER WHY\" (every sideways include says why)");
        allowed.push_back({w[0], w[1], n});
    }
    return allowed;
}

std::vector<Include> includesOf(const std::string& text) {
    // Anchored at the line start, so an include behind "//" is not matched. Both quote styles
    // count, and text after the closing one is ignored.
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        std::smatch m;
        if (std::regex_search(line, m, kInclude)) out.push_back({n, m[1].str()});
    }
    return out;
}

Report check(const Rules& rules, const fs::path& root) {
    Report report;
    std::map<std::pair<std::string, std::string>, const AllowedInclude*> allowList;
    std::map<const AllowedInclude*, bool> used;
    for (const AllowedInclude& a : rules.allowed) {
        // Both maps point into rules.allowed, which must stay unchanged during the check. If a
        // pair is listed twice the later entry takes the lookup, so the earlier one is never
        // marked used.
        allowList[{a.file, a.header}] = &a;
        used[&a] = false;
    }

    std::vector<std::string> files;
    for (const Folder& f : rules.folders) {
        const fs::path dir = root / f.path;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            // A nested listed folder is also walked through its parent; comparing owners by
            // address keeps each file once.
            if (ownerOf(rules.folders, rel) == &f) files.push_back(rel);
        }
    }
    // Directory iteration has no set order; sorting makes the order of problems repeatable.
    std::sort(files.begin(), files.end());

    for (const std::string& file : files) {
        ++report.files;
        const Folder& from = *ownerOf(rules.folders, file);
        for (const Include& inc : includesOf(readFile(root / file))) {
            // The path is taken as written, relative to the root: a bare "a.h" has no folder and
            // is skipped like a system header.
            const Folder* to = ownerOf(rules.folders, inc.path);
            if (!to) continue;  // not a project header
            ++report.includes;
            if (sees(from, to->path)) continue;
            const auto allowed = allowList.find({file, inc.path});
            if (allowed != allowList.end()) {
                used[allowed->second] = true;
                ++report.allowedUsed;
                continue;
            }
            report.problems.push_back(file + ":" + std::to_string(inc.line) + ": includes " + inc.path + ", but " +
                                      from.path + "/ sees only " + seenList(from) + " and " + rules.allowListName +
                                      " does not allow this include");
        }
    }

    for (const AllowedInclude& a : rules.allowed) {
        const std::string where = rules.allowListName + ":" + std::to_string(a.line) + ": ";
        const Folder* from = ownerOf(rules.folders, a.file);
        const Folder* to = ownerOf(rules.folders, a.header);
        // Tested before the used flag, because an include that is seen anyway never reaches the
        // allow list above and would otherwise be reported as absent.
        if (from && to && sees(*from, to->path)) {
            report.problems.push_back(where + a.file + " may include " + a.header + " anyway: the entry is not needed");
        } else if (!used[&a]) {
            report.problems.push_back(where + a.file + " does not include " + a.header + ": remove the entry");
        }
    }
    return report;
}

}  // namespace layers
