// make_icons OUTDIR: writes the launcher icon as OUTDIR/NxN/apps/com.tarnu.flipsidemoto.png
// for each size of the hicolor icon theme the game installs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop/IconArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTDIR\n");
        return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string edge = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (edge + "x" + edge) / "apps";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "com.tarnu.flipsidemoto.png").string();
        std::string error;
        if (!desktop::paintIcon(size).savePng(file, &error)) {
            std::fprintf(stderr, "make_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
