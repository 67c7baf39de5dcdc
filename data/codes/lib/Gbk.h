#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessel::codes {

// Converts between text and GBK (code page 936) with iconv. Owns the two
// conversion handles; not copyable.
class Gbk {
public:
    Gbk();
    ~Gbk();
    Gbk(const Gbk&) = delete;
    Gbk& operator=(const Gbk&) = delete;

    bool isValid() const;
    // The GBK bytes of `text`, or nothing when some character has no GBK form.
    std::optional<QByteArray> encode(QStringView text);
    // The text of GBK bytes, or nothing when they are not valid GBK.
    std::optional<QString> decode(QByteArrayView bytes);
    // True when `c` is one two-byte GBK character.
    bool isDoubleByte(char32_t c);

private:
    void* m_handle;
    void* m_decoder;
};

} // namespace tessel::codes
