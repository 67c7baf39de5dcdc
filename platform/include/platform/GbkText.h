#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Conversions between Qt text and GBK (code page 936), the encoding of every
// text file and byte string the suite exchanges with its libraries.
namespace GbkText {

// GBK bytes of the text; nullopt when a character has no GBK form.
std::optional<QByteArray> encode(const QString& text);
// GBK bytes with unencodable characters replaced by '?'.
QByteArray encodeLossy(const QString& text);
// The text without the characters GBK has no form for.
QString encodableOnly(const QString& text);
// Text of GBK bytes; an invalid sequence becomes U+FFFD.
QString decode(const QByteArray& bytes);
// Text of GBK bytes; nullopt when they hold an invalid or truncated sequence.
std::optional<QString> decodeStrict(const QByteArray& bytes);

// Whether every character of the text is in GB2312, the basic simplified set
// inside GBK (true for empty text).
bool isGb2312(const QString& text);

// Whether the first character of the text is a two-byte GBK character (its GBK
// code has more than two hexadecimal digits). ASCII fails; so does a character
// GBK cannot encode.
bool isDoubleByteLead(const QString& text);

} // namespace GbkText
