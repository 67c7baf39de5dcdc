/*
 * Implements SharedRegion over POSIX shared memory. Names come from a hash of the store path and
 * the effective uid, or from that name plus random hex. open sorts an existing object into Absent,
 * Foreign, Stale or Live from errno, the owner and mode, and whether any open-file-description
 * lock is held. create makes a new object exclusively, sizes it, writes the image and takes the
 * read lock, removing the name if any step fails. Reads and writes use pread and pwrite on the
 * descriptor, and size and stamp come from fstat.
 */
#include "SharedRegion.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace custlex {
namespace {

constexpr const char* kBaseName = "/QXT04SELFGBK";
// 16 random bytes give 128 bits, written as 32 lowercase hex digits.
constexpr std::size_t kRandomBytes = 16;
// Where glibc keeps POSIX shared memory: the owner of an object that cannot
// be opened is still visible there.
constexpr const char* kShmFolder = "/dev/shm";

bool privateToUser(int fd) {
    struct stat st {};
    // Requires the effective uid and all twelve permission bits to be exactly 0600, so a setuid,
    // setgid or sticky bit makes it foreign too.
    return ::fstat(fd, &st) == 0 && SharedRegion::Owner{st.st_uid, st.st_mode}.ours();
}

flock wholeFile(short type) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 makes the lock follow the object as grow extends it.
    lock.l_len = 0; // to the end, whatever the size
    lock.l_pid = 0;
    return lock;
}

// True when some open file description (of any process, this one included)
// holds a lock on the object.
bool isHeld(int fd) {
    // Asks whether a write lock could be placed: any holder's read lock conflicts, so l_type comes
    // back as F_RDLCK, and F_UNLCK means nobody holds the object.
    flock probe = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        return true; // cannot tell: never take a region from under a holder
    }
    return probe.l_type != F_UNLCK;
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        // pwrite keeps the descriptor's file offset unchanged; after a short write the loop
        // continues at the advanced offset, and EINTR retries.
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

std::string SharedRegion::nameFor(const std::filesystem::path& customFile) {
    std::error_code ec;
    // weakly_canonical resolves the existing part of the path, so "/a/./b" and "/a/b" give the
    // same name; on error the lexical form is used instead.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(customFile, ec);
    if (ec) {
        canonical = customFile.lexically_normal();
    }
    // FNV-1a over the path: short, stable, and enough to keep stores apart.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : canonical.native()) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char name[64];
    // The uid makes two users' names for the same path differ; the hash becomes 16 zero-padded hex
    // digits.
    std::snprintf(name, sizeof name, "%s-%u-%016llx", kBaseName, static_cast<unsigned>(::geteuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

std::optional<std::string> SharedRegion::privateName(const std::string& name) {
    unsigned char random[kRandomBytes];
    std::size_t done = 0;
    while (done < sizeof random) {
        // A failed getrandom yields no name at all, rather than a name with fewer random bits.
        const ssize_t n = ::getrandom(random + done, sizeof random - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    std::string result = name + "-";
    for (const unsigned char byte : random) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        result += hex;
    }
    return result;
}

bool SharedRegion::isPrivateName(std::string_view text, const std::string& name) {
    // Accepts exactly name, '-' and 32 characters, all lowercase hex as privateName writes them,
    // so an uppercase digit is rejected.
    if (text.size() != name.size() + 1 + 2 * kRandomBytes || !text.starts_with(name) ||
        text[name.size()] != '-') {
        return false;
    }
    text.remove_prefix(name.size() + 1);
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool SharedRegion::Owner::ours() const {
    return uid == ::geteuid() && (mode & 07777) == 0600;
}

std::optional<SharedRegion::Owner> SharedRegion::owner(const std::string& name) {
    struct stat st {};
    // Opening read-only works for the user's own objects; another user's 0600 object fails here
    // and is then looked up as a file under /dev/shm.
    if (UniqueFd fd(::shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0)); fd) {
        if (::fstat(fd.get(), &st) == 0) {
            return Owner{st.st_uid, st.st_mode};
        }
    }
    if (::stat((std::string(kShmFolder) + name).c_str(), &st) == 0) {
        return Owner{st.st_uid, st.st_mode};
    }
    return std::nullopt;
}

std::optional<SharedRegion> SharedRegion::open(const std::string& name, State* state) {
    // state must not be null. ENOENT means Absent, and any other open failure, such as EACCES,
    // means Foreign.
    UniqueFd fd(::shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0));
    if (!fd) {
        *state = errno == ENOENT ? State::Absent : State::Foreign;
        return std::nullopt;
    }
    if (!privateToUser(fd.get())) {
        *state = State::Foreign;
        return std::nullopt;
    }
    // An object owned by the user that no one holds is reported Stale and its descriptor is closed
    // here.
    if (!isHeld(fd.get())) {
        *state = State::Stale;
        return std::nullopt;
    }
    *state = State::Live;
    return SharedRegion(std::move(fd));
}

std::optional<SharedRegion> SharedRegion::create(const std::string& name, std::string_view image) {
    // O_EXCL makes creation fail when any object of this name exists, another user's included, so
    // an existing object is never adopted.
    UniqueFd fd(::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
        return std::nullopt;
    }
    SharedRegion region(std::move(fd));
    // fchmod as well: the umask may have taken bits away, never added any.
    if (::fchmod(region.m_fd.get(), 0600) != 0 ||
        ::ftruncate(region.m_fd.get(), static_cast<off_t>(image.size())) != 0 ||
        !region.write(image) || !region.hold()) {
        ::shm_unlink(name.c_str());
        return std::nullopt;
    }
    return region;
}

void SharedRegion::unlinkStale(const std::string& name) {
    ::shm_unlink(name.c_str());
}

bool SharedRegion::hold() {
    // A read lock, so that several processes can hold the region at once; isHeld probes with a
    // write lock so that any one of them shows. F_OFD_SETLK does not wait.
    flock lock = wholeFile(F_RDLCK);
    return ::fcntl(m_fd.get(), F_OFD_SETLK, &lock) == 0;
}

bool SharedRegion::stillLinked() const {
    struct stat st {};
    // The link count drops to 0 once the name is removed with shm_unlink.
    return ::fstat(m_fd.get(), &st) == 0 && st.st_nlink > 0;
}

std::size_t SharedRegion::size() const {
    struct stat st {};
    // An fstat failure reads as size 0, the same as an empty object.
    if (::fstat(m_fd.get(), &st) != 0 || st.st_size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(st.st_size);
}

ObjectStamp SharedRegion::stamp() const {
    struct stat st {};
    // Once the name is removed the stamp is not present, so it never equals a stamp taken while
    // the name was linked.
    return ::fstat(m_fd.get(), &st) == 0 && st.st_nlink > 0 ? ObjectStamp::of(st) : ObjectStamp{};
}

// Reads the whole object or nothing: too large for limit, a read error, or an end of data before
// the expected size (an object that shrank) all give nullopt.
std::optional<std::string> SharedRegion::read(std::size_t limit) const {
    const std::size_t total = size();
    if (total > limit) {
        return std::nullopt;
    }
    std::string data(total, '\0');
    std::size_t done = 0;
    while (done < total) {
        const ssize_t n =
            ::pread(m_fd.get(), data.data() + done, total - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    return data;
}

bool SharedRegion::grow(std::size_t newSize) {
    const std::size_t oldSize = size();
    if (newSize <= oldSize) {
        return true;
    }
    if (::ftruncate(m_fd.get(), static_cast<off_t>(newSize)) != 0) {
        return false;
    }
    // ftruncate fills the new bytes with zeros; overwriting them with spaces keeps the store's
    // space padding. Growing from 4096 to 8192 writes 4096 spaces at offset 4096.
    const std::string spaces(newSize - oldSize, ' ');
    return writeAll(m_fd.get(), spaces.data(), spaces.size(), static_cast<off_t>(oldSize));
}

bool SharedRegion::write(std::string_view image) {
    // Refusing larger images means write never changes the object's size.
    if (image.size() > size()) {
        return false;
    }
    return writeAll(m_fd.get(), image.data(), image.size(), 0);
}

std::size_t SharedRegion::pageRounded(std::size_t size) {
    const long page = ::sysconf(_SC_PAGESIZE);
    // Falls back to 4096 when sysconf fails; with 4096-byte pages, 5000 rounds up to 8192.
    const std::size_t unit = page > 0 ? static_cast<std::size_t>(page) : 4096;
    return (size + unit - 1) / unit * unit;
}

} // namespace custlex
