#include "TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace custlex::codec {
namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif
constexpr const char* kGbk = "CP936";
constexpr const char* kUtf8 = "UTF-8";

// One iconv descriptor per direction and thread: opening one costs far more
// than a conversion, and a descriptor must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (valid()) {
            iconv_close(m_cd);
        }
    }

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> run(const char* data, std::size_t size) {
        if (!valid()) {
            return std::nullopt;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        std::string out(size * 2 + 8, '\0');
        char* in = const_cast<char*>(data);
        std::size_t inLeft = size;
        std::size_t done = 0;
        while (true) {
            char* outPtr = out.data() + done;
            std::size_t outLeft = out.size() - done;
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            done = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) {
                if (rc != 0) {
                    return std::nullopt; // irreversible (lossy) conversions happened
                }
                break;
            }
            if (errno != E2BIG) {
                return std::nullopt;
            }
            out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t m_cd;
};

std::optional<std::u16string> toUtf16(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string text(bytes->size() / 2, u'\0');
    bytes->copy(reinterpret_cast<char*>(text.data()), bytes->size());
    return text;
}

} // namespace

std::optional<std::string> utf16ToGbk(std::u16string_view text) {
    thread_local Converter converter(kGbk, kUtf16);
    return converter.run(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

std::optional<std::u16string> gbkToUtf16(std::string_view text) {
    thread_local Converter converter(kUtf16, kGbk);
    return toUtf16(converter.run(text.data(), text.size()));
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
    thread_local Converter converter(kUtf16, kUtf8);
    return toUtf16(converter.run(text.data(), text.size()));
}

std::optional<std::string> gbkToUtf8(std::string_view text) {
    thread_local Converter converter(kUtf8, kGbk);
    return converter.run(text.data(), text.size());
}

} // namespace custlex::codec
