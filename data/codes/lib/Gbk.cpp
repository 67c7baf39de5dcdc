#include "Gbk.h"

#include <iconv.h>

namespace tessel::codes {

namespace {

iconv_t handleOf(void* h) {
    return static_cast<iconv_t>(h);
}

} // namespace

Gbk::Gbk()
    : m_handle(iconv_open("CP936", "UTF-8")) {}

Gbk::~Gbk() {
    if (isValid()) {
        iconv_close(handleOf(m_handle));
    }
}

bool Gbk::isValid() const {
    return m_handle != reinterpret_cast<void*>(iconv_t(-1));
}

std::optional<QByteArray> Gbk::encode(QStringView text) {
    if (!isValid()) {
        return std::nullopt;
    }
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    iconv(handleOf(m_handle), nullptr, nullptr, nullptr, nullptr);
    if (iconv(handleOf(m_handle), &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
        return std::nullopt;
    }
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

bool Gbk::isDoubleByte(char32_t c) {
    const auto bytes = encode(QString::fromUcs4(&c, 1));
    return bytes && bytes->size() == 2 && quint8(bytes->at(0)) >= 0x81;
}

} // namespace tessel::codes
