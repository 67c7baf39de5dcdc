/*
 * Reads a user-chosen file into memory under a size cap and, when it cannot, reports why as a
 * Failure kind and a message. read checks the path with stat before opening it, opens without
 * blocking, checks the open descriptor again with fstat, and then reads in 64 KiB chunks until end
 * of file or one byte past the limit. Descriptor closes the file on every return path.
 * failureOfErrno and failureOfMode map system answers to Failure, and failureText turns a Failure
 * into the text shown to the user.
 */
#include "platform/UserFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

// The descriptor of an open file, closed when it goes out of scope.
class Descriptor {
public:
    // A negative descriptor from a failed open is accepted here; the destructor then skips the
    // close.
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is deleted so that the descriptor is closed exactly once.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// ENOTDIR (a part of the path that is not a folder) counts as missing, and any errno not listed
// becomes ReadError.
Failure failureOfErrno(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return Failure::Missing;
    case EACCES:
    case EPERM:
        return Failure::NoPermission;
    case EISDIR:
        return Failure::Folder;
    default:
        return Failure::ReadError;
    }
}

// Anything that is neither a regular file nor a folder, such as a device, pipe or socket, is
// NotRegular.
Failure failureOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return Failure::None;
    return S_ISDIR(mode) ? Failure::Folder : Failure::NotRegular;
}

// Only whole units are used: 2097152 gives "2 MB", 3072 gives "3 KB", and 1536 stays in bytes.
QString sizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / mebibyte);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 字节").arg(bytes);
}

} // namespace

QString failureText(Failure failure, qint64 maxBytes) {
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("文件不存在。");
    case Failure::Folder:
        return QStringLiteral("这是一个文件夹，不是文件。");
    case Failure::NotRegular:
        return QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。");
    case Failure::NoPermission:
        return QStringLiteral("没有读取此文件的权限。");
    case Failure::TooLarge:
        return QStringLiteral("文件太大（超过 %1），不能读取。").arg(sizeText(maxBytes));
    case Failure::ReadError:
        break;
    }
    return QStringLiteral("读取文件时出错。");
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Failure* failure,
                               QString* why) {
    auto fail = [&](Failure kind) -> std::optional<QByteArray> {
        if (failure)
            *failure = kind;
        if (why)
            *why = failureText(kind, maxBytes);
        return std::nullopt;
    };
    if (failure)
        *failure = Failure::None;
    // An empty path is reported as missing without touching the file system.
    if (path.isEmpty())
        return fail(Failure::Missing);
    const QByteArray name = QFile::encodeName(path);
    // Look before opening: opening some devices does something by itself.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return fail(failureOfErrno(errno));
    if (const Failure kind = failureOfMode(info.st_mode); kind != Failure::None)
        return fail(kind);
    // Without blocking: a FIFO put in the file's place since the look above
    // opens at once, and the check below refuses it.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(failureOfErrno(errno));
    // This second check is on the opened file itself, so a path swapped after stat is judged by
    // what was actually opened.
    if (::fstat(fd.get(), &info) != 0)
        return fail(Failure::ReadError);
    if (const Failure kind = failureOfMode(info.st_mode); kind != Failure::None)
        return fail(kind);

    QByteArray bytes;
    // The reservation is the fstat size clamped between 0 and maxBytes, plus the extra byte. The
    // real length comes from the reads, because st_size can be wrong or can change.
    bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(info.st_size, 0), maxBytes) + 1));
    constexpr qsizetype chunk = 64 * 1024;
    for (;;) {
        // One byte past the limit tells a file that is too large.
        const qint64 room = maxBytes + 1 - bytes.size();
        if (room <= 0)
            return fail(Failure::TooLarge);
        const qsizetype want = qsizetype(std::min<qint64>(chunk, room));
        const qsizetype old = bytes.size();
        bytes.resize(old + want);
        const ssize_t got = ::read(fd.get(), bytes.data() + old, size_t(want));
        if (got < 0) {
            // The buffer shrinks back to what was really read, both before a retry and before a
            // failure.
            bytes.resize(old);
            if (errno == EINTR)
                continue;
            return fail(Failure::ReadError);
        }
        bytes.resize(old + got);
        if (got == 0)
            break;
    }
    if (bytes.size() > maxBytes)
        return fail(Failure::TooLarge);
    return bytes;
}

} // namespace UserFile
