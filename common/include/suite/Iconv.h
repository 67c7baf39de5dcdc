// A move-only owner of one iconv conversion descriptor, shared by the two
// plain C++ libraries and their command-line tools (header only: it links
// nothing but the C library, so neither library depends on the other or on Qt).
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace suite {

// iconv's names for the encodings the suite converts between. GBK is always
// code page 936, whatever the locale.
inline constexpr const char* kGbk = "CP936";
inline constexpr const char* kUtf8 = "UTF-8";
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr const char* kUtf16 = "UTF-16LE"; // native order, no byte-order mark
#else
inline constexpr const char* kUtf16 = "UTF-16BE";
#endif

// One descriptor converts one text at a time: keep one per thread (it holds a
// shift state). Opening a descriptor costs far more than a short conversion,
// so callers that convert often keep theirs.
class Iconv {
public:
    Iconv(const char* to, const char* from) noexcept
        : m_cd(::iconv_open(to, from))
        , m_fromUtf8(std::strcmp(from, kUtf8) == 0) {}
    ~Iconv() { close(); }
    Iconv(Iconv&& other) noexcept
        : m_cd(std::exchange(other.m_cd, invalidDescriptor()))
        , m_fromUtf8(other.m_fromUtf8) {}
    Iconv& operator=(Iconv&& other) noexcept {
        if (this != &other) {
            close();
            m_cd = std::exchange(other.m_cd, invalidDescriptor());
            m_fromUtf8 = other.m_fromUtf8;
        }
        return *this;
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // False when iconv does not know one of the two encodings.
    bool valid() const noexcept { return m_cd != invalidDescriptor(); }
    explicit operator bool() const noexcept { return valid(); }

    // The whole input converted; nothing when the descriptor is not valid, the
    // input holds an invalid or cut sequence, or a character has no exact
    // counterpart in the target (callers then refuse rather than keep a lossy text).
    std::optional<std::string> convert(std::string_view input) {
        if (!valid()) {
            return std::nullopt;
        }
        reset();
        std::string out;
        char* in = const_cast<char*>(input.data()); // iconv's signature only: never written
        std::size_t inLeft = input.size();
        std::size_t irreversible = 0;
        while (true) {
            const std::size_t rc = step(&in, &inLeft, &out);
            if (rc == kFailed) {
                if (errno == E2BIG) {
                    continue;
                }
                return std::nullopt;
            }
            irreversible += rc;
            if (inLeft == 0) {
                break;
            }
        }
        if (irreversible != 0) {
            return std::nullopt;
        }
        return out;
    }

    // The whole input converted; what cannot be converted becomes replacement
    // (bytes of the target encoding, or nothing to leave it out): one per
    // character of a UTF-8 input, one per byte of any other input.
    std::string convertLossy(std::string_view input, std::string_view replacement = "?") {
        std::string out;
        if (!valid()) {
            return out;
        }
        reset();
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            if (step(&in, &inLeft, &out) != kFailed || errno == E2BIG) {
                continue;
            }
            out.append(replacement);
            std::size_t skip = 1;
            while (m_fromUtf8 && skip < inLeft && skip < 4 &&
                   (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
                ++skip; // the continuation bytes of the same character
            }
            in += skip;
            inLeft -= skip;
            reset();
        }
        return out;
    }

private:
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    static iconv_t invalidDescriptor() noexcept { return reinterpret_cast<iconv_t>(-1); }

    void close() noexcept {
        if (valid()) {
            ::iconv_close(m_cd);
        }
    }
    void reset() noexcept { ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as fits into more room at the end of out; iconv's result.
    std::size_t step(char** in, std::size_t* inLeft, std::string* out) {
        const std::size_t done = out->size();
        out->resize(done + *inLeft * 2 + 16);
        char* outPtr = out->data() + done;
        std::size_t outLeft = out->size() - done;
        const std::size_t rc = ::iconv(m_cd, in, inLeft, &outPtr, &outLeft);
        const int error = errno;
        out->resize(out->size() - outLeft);
        errno = error;
        return rc;
    }

    iconv_t m_cd;
    bool m_fromUtf8;
};

// The bytes of a UTF-16 text, as the kUtf16 descriptors read them.
inline std::string_view utf16Bytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

// A UTF-16 text from the bytes a kUtf16 descriptor wrote; nothing for an odd count.
inline std::optional<std::u16string> utf16FromBytes(std::string_view bytes) {
    if (bytes.size() % sizeof(char16_t) != 0) {
        return std::nullopt;
    }
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), bytes.size());
    return text;
}

} // namespace suite
