/*
 * Converts between UTF-8 text and GBK (CP936) through two iconv handles, one for each direction,
 * that are opened together in the constructor and closed in the destructor. A failed open leaves
 * the handle as iconv's (iconv_t)-1; isValid checks both handles, and encode and decode return
 * nullopt until both are open. isDoubleByte builds on encode.
 */
#include "Gbk.h"

#include <iconv.h>

namespace tessel::codes {

namespace {

const auto NoHandle = reinterpret_cast<void*>(iconv_t(-1));

std::optional<QByteArray> convert(void* handle, QByteArray in) {
    const auto h = static_cast<iconv_t>(handle);
    // Twice the input plus four bytes is meant to hold the whole result in one call; if the buffer
    // fills, iconv returns -1 and the result is nullopt.
    QByteArray out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // Resets the handle's shift state so that an earlier failed call cannot affect this one.
    iconv(h, nullptr, nullptr, nullptr, nullptr);
    if (iconv(h, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
        return std::nullopt;
    }
    // outLeft is the unused tail of the buffer, so this keeps only the bytes iconv wrote.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

} // namespace

Gbk::Gbk()
    : m_handle(iconv_open("CP936", "UTF-8"))
    , m_decoder(iconv_open("UTF-8", "CP936")) {}

Gbk::~Gbk() {
    for (void* h : {m_handle, m_decoder}) {
        if (h != NoHandle) {
            iconv_close(static_cast<iconv_t>(h));
        }
    }
}

bool Gbk::isValid() const {
    return m_handle != NoHandle && m_decoder != NoHandle;
}

std::optional<QByteArray> Gbk::encode(QStringView text) {
    if (!isValid()) {
        return std::nullopt;
    }
    return convert(m_handle, text.toUtf8());
}

std::optional<QString> Gbk::decode(QByteArrayView bytes) {
    if (!isValid()) {
        return std::nullopt;
    }
    const auto utf8 = convert(m_decoder, bytes.toByteArray());
    if (!utf8) {
        return std::nullopt;
    }
    return QString::fromUtf8(*utf8);
}

bool Gbk::isDoubleByte(char32_t c) {
    const auto bytes = encode(QString::fromUcs4(&c, 1));
    // A GBK lead byte is 0x81 or above, so a two-byte result starting lower is not one character.
    return bytes && bytes->size() == 2 && quint8(bytes->at(0)) >= 0x81;
}

} // namespace tessel::codes
