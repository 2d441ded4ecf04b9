/*
 * Replaces a file through a temporary one, in steps where each runs only if those before it
 * succeeded: write, flush, close, rename. The first failure puts its errno text in the error and
 * removes the temporary file. The folder flush comes last, and its failure is not reported.
 */
#include "engine/core/FileSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string reason(const std::filesystem::path& file, const char* what) {
    return file.string() + ": " + what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next round.
        contents.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes the folder's entry list, so a rename into it is on the disk.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool saveFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    // The process id keeps two processes saving the same file from sharing a temporary file.
    const std::filesystem::path part =
        file.parent_path() / (file.filename().string() + "." + std::to_string(::getpid()) + ".part");
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = reason(file, "cannot be written");
        return false;
    }
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    if (!ok) error = reason(file, "cannot be written");
    // Closes even after a failure, but keeps the earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = reason(file, "cannot be written");
    }
    if (ok && ::rename(part.c_str(), file.c_str()) != 0) {
        ok = false;
        error = reason(file, "cannot be replaced");
    }
    if (!ok) {
        ::unlink(part.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

}  // namespace engine
