#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file whose path came from the user: an open dialog, a command
// line, or a file named after such a file (an example's companion). Anyone
// who can write to a shared folder can plant a device or a FIFO under a name
// the program will open: /dev/zero never ends, and a FIFO blocks its reader
// until a writer comes. So only a regular file is read: the path is opened
// without blocking, checked with fstat on the descriptor that is then read
// (a file swapped after the check is not read), and read up to the caller's
// limit whatever size the file claims (files under /proc claim 0).
namespace UserFile {

enum class Failure {
    None,
    Missing,      // no such file, or a folder on the way is missing
    Folder,       // a folder
    NotRegular,   // a device, a FIFO or a socket
    NoPermission, // the user may not read it
    TooLarge,     // more than the reader's limit
    ReadError,    // the system refused the read (a disk error)
};

// A Chinese sentence for the user saying why the file was not read; the
// limit goes into the text for TooLarge.
QString failureText(Failure failure, qint64 maxBytes);

// The whole file, at most maxBytes long. nullopt when it is not read, with
// *failure and *why (failureText) set.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Failure* failure = nullptr,
                               QString* why = nullptr);

} // namespace UserFile
