#pragma once
// Helpers for the preference tests: a private temp folder and a quiet, captured debug log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace prefs_test {

using TempDir = ::TempDir;

using ::readFile;

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps the expected error lines of a test out of the test output; tests read them back
// through engine::Debug::captured().
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
    }
    void TearDown() override { engine::Debug::setEcho(true); }
};

}  // namespace prefs_test
