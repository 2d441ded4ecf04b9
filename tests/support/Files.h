#pragma once
// Whole-file reads for tests and benchmarks: a file by path, or a file of the source tree's assets.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readAsset(const std::string& relative) {
    return readFile(std::filesystem::path(FLIPSIDE_ASSETS_DIR) / relative);
}
