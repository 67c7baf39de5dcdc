/*
 * Converts between QString and CP936 (GBK) bytes with iconv, and tests text against GBK and
 * GB2312. Each function opens its own converter through the Iconv guard, which closes it on exit.
 * A failed open counts as failure: nullopt, false or an empty result. Encoding goes one character
 * at a time, so a failing character can be dropped, replaced or reported alone; decode converts in
 * bulk, skips a bad byte and carries on.
 */
#include "platform/GbkText.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Owns one iconv descriptor; iconv_open signals failure with (iconv_t)-1, which valid tests and
// the destructor then skips closing. Copying is deleted so the descriptor is closed once.
class Iconv {
public:
    Iconv(const char* to, const char* from)
        : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Converts UTF-8 to GBK one character at a time so that a failure can be
// replaced (or reported) without losing the rest of the text.
std::optional<QByteArray> toGbk(const QString& text, bool lossy) {
    Iconv cd("CP936", "UTF-8");
    if (!cd.valid())
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() * 2);
    const QByteArray utf8 = text.toUtf8();
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    // Sixteen bytes is ample for the output of one character.
    char buffer[16];
    while (inLeft > 0) {
        // Length of the next UTF-8 sequence.
        const unsigned char lead = static_cast<unsigned char>(*in);
        // Sequence length from the lead byte, e.g. 0xE4 gives 3; at the end of the input it is
        // clamped to what remains so the pointer never passes the end.
        size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (len > inLeft)
            len = inLeft;
        char* chunk = in;
        size_t chunkLeft = len;
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd.get(), &chunk, &chunkLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (!lossy)
                return std::nullopt;
            // Resets the converter's state after the failure before the next character; in lossy
            // mode each failed sequence becomes one '?'.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            out.append('?');
        } else {
            out.append(buffer, static_cast<int>(sizeof buffer - outLeft));
        }
        in += len;
        inLeft -= len;
    }
    return out;
}

} // namespace

namespace GbkText {

std::optional<QByteArray> encode(const QString& text) {
    return toGbk(text, false);
}

QByteArray encodeLossy(const QString& text) {
    // Empty when the converter cannot be opened; unencodable characters appear as '?'.
    return toGbk(text, true).value_or(QByteArray());
}

QString encodableOnly(const QString& text) {
    // Whole text encodable: returned unchanged without the per-character pass.
    if (encode(text))
        return text;
    Iconv cd("CP936", "UTF-8");
    if (!cd.valid())
        return QString();
    QString kept;
    kept.reserve(text.size());
    char buffer[16];
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character so both halves convert together; a lone high
        // surrogate at the end is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        QByteArray utf8 = character.toUtf8();
        char* in = utf8.data();
        size_t inLeft = static_cast<size_t>(utf8.size());
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        else
            kept += character;
    }
    return kept;
}

std::optional<QString> decodeStrict(const QByteArray& bytes) {
    Iconv cd("UTF-8", "CP936");
    if (!cd.valid())
        return std::nullopt;
    QByteArray out(bytes.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    // Two bytes of GBK never take more than three of UTF-8, so one call
    // converts everything or stops at a bad sequence.
    if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

bool isGb2312(const QString& text) {
    Iconv cd("GB2312", "UTF-8");
    if (!cd.valid())
        return false;
    QByteArray utf8 = text.toUtf8();
    // GB2312 never needs more bytes than UTF-8 for a character (one for ASCII, two where UTF-8
    // uses three), so the input size plus slack holds the output.
    QByteArray out(utf8.size() + 4, '\0');
    char* in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    return iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
}

QString decode(const QByteArray& bytes) {
    Iconv cd("UTF-8", "CP936");
    if (!cd.valid())
        return QString();
    QByteArray out;
    out.reserve(bytes.size() * 2);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<int>(sizeof buffer - outLeft));
        // E2BIG only means the buffer filled; its contents are already appended and the loop
        // resumes where iconv stopped.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // Invalid or truncated sequence: replace one byte and go on.
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return QString::fromUtf8(out);
}

bool isDoubleByteLead(const QString& text) {
    if (text.isEmpty())
        return false;
    const int firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const auto bytes = encode(text.left(firstLength));
    // True only when the first character encodes to exactly two bytes: ASCII gives one, and an
    // unencodable character gives none.
    return bytes && bytes->size() == 2;
}

} // namespace GbkText
