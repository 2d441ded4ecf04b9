// flipside-layer-check RULES ALLOW-LIST ROOT: checks every include of the source tree at ROOT
// against the layer rules the build wrote (RULES) and the sideways includes ALLOW-LIST lets
// through. Prints each violation as FILE:LINE and exits 1 when there is any.
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tools/layers/LayerRules.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: flipside-layer-check RULES ALLOW-LIST ROOT\n";
        return 2;
    }
    try {
        layers::Rules rules;
        std::ifstream folders(argv[1]);
        std::ifstream allowed(argv[2]);
        if (!folders || !allowed) throw std::runtime_error(std::string("cannot read ") + (folders ? argv[2] : argv[1]));
        rules.folders = layers::parseFolders(folders, argv[1]);
        rules.allowed = layers::parseAllowList(allowed, argv[2]);
        rules.allowListName = argv[2];
        const layers::Report report = layers::check(rules, argv[3]);
        for (const std::string& problem : report.problems) std::cout << problem << "\n";
        std::cout << "layers: " << report.files << " files, " << report.includes << " project includes, "
                  << report.allowedUsed << " sideways by the allow-list, " << report.problems.size() << " problems\n";
        return report.problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "flipside-layer-check: " << e.what() << "\n";
        return 2;
    }
}
