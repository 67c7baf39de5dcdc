#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessel::codes {

// Encodes text into GBK (code page 936) with iconv. Move-only: owns the
// conversion handle.
class Gbk {
public:
    Gbk();
    ~Gbk();
    Gbk(const Gbk&) = delete;
    Gbk& operator=(const Gbk&) = delete;

    bool isValid() const;
    // The GBK bytes of `text`, or nothing when some character has no GBK form.
    std::optional<QByteArray> encode(QStringView text);
    // True when `c` is one two-byte GBK character.
    bool isDoubleByte(char32_t c);

private:
    void* m_handle;
};

} // namespace tessel::codes
