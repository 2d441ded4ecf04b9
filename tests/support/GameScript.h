#pragma once
// Runs the real game binary with a UI script (flipside --script) in a data folder of its own.
// Windowed tests call it under the display CTest gives them; the game's own log comes back.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

struct ScriptRun {
    int exitCode = -1;
    std::string output;  // what the game printed on standard output (its log)
    std::string errors;  // and on standard error
};

// `viaStdin` feeds the script as --script -; `options` are more command-line words.
inline ScriptRun runGameScript(const TempDir& dir, const std::string& script, bool viaStdin = false,
                               const std::string& options = {}) {
    const std::string file = (dir / "script.txt").string();
    std::ofstream(file) << script;
    const std::string outFile = (dir / "stdout.txt").string(), errFile = (dir / "stderr.txt").string();
    const std::string command = std::string(FLIPSIDE_BINARY) + " --data-dir " + dir.str() + " " + options + " --script " +
                                (viaStdin ? "- < " + file : file) + " > " + outFile + " 2> " + errFile;
    const int status = std::system(command.c_str());
    ScriptRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = readFile(outFile);
    r.errors = readFile(errFile);
    return r;
}

// A screenshot the script wrote, as RGB rows from the top.
struct Screenshot {
    int w = 0, h = 0;
    unsigned char* rgb = nullptr;
    explicit Screenshot(const std::string& png) {
        int channels = 0;
        rgb = stbi_load(png.c_str(), &w, &h, &channels, 3);
    }
    ~Screenshot() { stbi_image_free(rgb); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;
    const unsigned char* at(int x, int y) const { return rgb + (static_cast<std::size_t>(y) * w + x) * 3; }
};
