#pragma once
// Saving a whole file so that a reader only ever sees the old contents or the new ones.
//
// The bytes go to a file beside the target (same folder, so the rename stays on one file
// system), are flushed to the disk, and the file is then renamed over the target; the folder is
// flushed too, so the new name survives a power cut. A process killed half way leaves the old
// file whole (and at worst a stray "<name>.<pid>.part" beside it). Errors — a full disk, a
// read-only folder, a folder where the file should be — are returned, never thrown.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `contents` to `file` as described above. False, with `error` naming the file and the
// reason ("No space left on device"), when the new contents could not be saved; the old file is
// then untouched.
bool saveFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

}  // namespace engine
