// The custom-word file on disk: its folder, its lock and its safe replacement.
#pragma once

#include "UniqueFd.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace custlex::files {

// Creates the missing folders of path, each private to the user (0700).
bool makeFolders(const std::filesystem::path& folder);

// Opens an existing regular file (flags: O_RDONLY or O_RDWR, plus O_NOFOLLOW
// and the like). Anything else (a FIFO, a device, a folder) is refused
// without waiting: the open itself never blocks, so a FIFO put in a file's
// place cannot hang a caller that holds the store lock.
UniqueFd openRegular(const std::filesystem::path& file, int flags);

// The whole content of a regular file, or nothing when it cannot be read or
// is larger than limit bytes.
std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t limit);

// Replaces the file's content: writes a temporary file beside it, flushes it
// when durable is set, and renames it over the file, so that a crash leaves
// either the old or the new content, never a part. An existing file keeps its
// permission bits; a new one is private to the user.
bool replaceFile(const std::filesystem::path& file, std::string_view content, bool durable);

// An advisory lock (flock) on the companion file "<file>.lock", which
// serialises every reader and writer of one store across processes and
// threads. Each lock opens its own file description, so two locks conflict
// even within one process.
class StoreLock {
public:
    enum class Mode { Shared, Exclusive, ExclusiveIfFree };
    static std::optional<StoreLock> acquire(const std::filesystem::path& file, Mode mode);

private:
    explicit StoreLock(UniqueFd fd)
        : m_fd(std::move(fd)) {}
    UniqueFd m_fd; // closing it releases the lock
};

} // namespace custlex::files
