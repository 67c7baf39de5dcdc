#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading the learner's text files. Files from Windows are GBK; a Linux
// user's are UTF-8. The encoding is detected: a byte-order mark (UTF-8,
// UTF-16) wins and is skipped; otherwise text that is valid UTF-8 is UTF-8,
// and anything else is read as GBK.
namespace TextFile {

enum class Encoding { Utf8, Utf16, Gbk };

struct Contents {
    QString text;
    Encoding encoding = Encoding::Gbk;
};

// Files larger than this are not texts to practise on.
inline constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// Decodes bytes as described above; nullopt for binary data (NUL bytes
// outside UTF-16, or bytes that are neither UTF-8 nor mostly valid GBK).
std::optional<Contents> decode(const QByteArray& bytes);

// Reads and decodes a file. On failure *error holds a sentence for the user
// saying why the file cannot be used (missing, a folder, a device or FIFO,
// no permission, binary, too large). Read through UserFile.
std::optional<Contents> read(const QString& path, QString* error);

// Writes a whole file through a temporary file and a rename, so that the
// file is never left half-written. On failure *error says why.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace TextFile
