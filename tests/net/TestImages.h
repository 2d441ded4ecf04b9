#pragma once
// Small pictures made in the test, as the bytes of a PNG file.
#include <cstdint>
#include <string>

// A w x h PNG whose top row is red and every other row blue (top row first, as files are).
std::string pngRedTopRow(int width, int height);
// The same file with the size in its header changed (the pixel data stays small).
std::string withHeaderSize(std::string png, std::uint32_t width, std::uint32_t height);
