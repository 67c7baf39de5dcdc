/*
 * File-side helpers for the store: creating folders private to the user, opening only regular
 * files, reading a whole file under a size limit, replacing a file by writing a temporary and
 * renaming it, and taking the flock lock on a ".lock" file beside the store. The lock is taken on
 * its own file rather than on the store file itself, which replaceFile swaps out for a new inode
 * on each write.
 */
#include "StoreFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace custlex::files {
namespace {

bool writeAll(int fd, std::string_view data) {
    // Loops over short writes and retries EINTR; any other error fails the whole write.
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

} // namespace

// Creates each component with mode 0700; EEXIST is accepted even when the existing entry is not a
// folder, so the final stat checks that the whole path is a directory.
bool makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns an empty descriptor for anything that is not a regular file, such as a FIFO, a device or
// a directory.
UniqueFd openRegular(const std::filesystem::path& file, int flags) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    UniqueFd fd(::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return UniqueFd();
    }
    // Regular files ignore O_NONBLOCK today; clear it all the same, so that no
    // read ever returns EAGAIN on a file system that honours it.
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status == -1 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) == -1) {
        return UniqueFd();
    }
    return fd;
}

std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t limit) {
    const UniqueFd fd = openRegular(file, O_RDONLY);
    if (!fd) {
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || static_cast<std::size_t>(st.st_size) > limit) {
        return std::nullopt;
    }
    // One byte more than the size: a file that grew meanwhile is still read whole.
    std::string content(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    while (true) {
        if (done == content.size()) {
            if (content.size() > limit) {
                return std::nullopt;
            }
            content.resize(content.size() * 2);
        }
        const ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The last read can push done past limit when the buffer was doubled, so limit is checked
    // again.
    if (done > limit) {
        return std::nullopt;
    }
    content.resize(done);
    return content;
}

bool replaceFile(const std::filesystem::path& file, std::string_view content, bool durable) {
    // The temporary takes the existing file's permission bits, or 0600 when there is no file.
    // O_NOFOLLOW refuses a symbolic link at the temporary's path, and fchmod sets bits that the
    // umask cleared.
    const std::filesystem::path temp = withSuffix(file, ".tmp");
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    }
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return false;
    }
    const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), content) &&
                         (!durable || ::fsync(fd.get()) == 0);
    // Closed before the rename; when any step fails the temporary is removed and the original file
    // is left untouched.
    fd.reset();
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) {
        // Make the rename itself durable.
        UniqueFd folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A failed folder sync is ignored: the content is already in place, so true is still
        // returned.
        if (folder) {
            ::fsync(folder.get());
        }
    }
    return true;
}

std::optional<StoreLock> StoreLock::acquire(const std::filesystem::path& file, Mode mode) {
    const std::filesystem::path lockFile = withSuffix(file, ".lock");
    UniqueFd fd(
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600));
    // Only shared locks fall back to read-only opening, because flock works on a read-only
    // descriptor.
    if (!fd && mode == Mode::Shared) {
        // A read-only folder: an existing lock file still serves readers.
        fd.reset(::open(lockFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    }
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // Exclusive waits for the lock; the remaining mode fails at once when another holder has it.
    // Every mode retries after EINTR.
    const int operation = mode == Mode::Shared      ? LOCK_SH
                          : mode == Mode::Exclusive ? LOCK_EX
                                                    : LOCK_EX | LOCK_NB;
    while (::flock(fd.get(), operation) != 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return StoreLock(std::move(fd));
}

} // namespace custlex::files
