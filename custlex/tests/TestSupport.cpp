/*
 * Implements the helpers the tests share: a folder made by mkdtemp and removed with its object,
 * whole-file binary reads and writes, a code index built from a map of characters, and GBK
 * conversion that throws when the text cannot be converted. sampleCodes builds its map once, on
 * first use.
 */
#include "TestSupport.h"

#include "TextCodec.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace custlex::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "custlex-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form of remove_all keeps the destructor from throwing if the folder is
    // already gone or cannot be removed.
    std::filesystem::remove_all(m_path, ec);
}

void writeCodeIndex(const std::filesystem::path& file,
                    const std::map<char16_t, std::uint16_t>& codes) {
    // One 2-byte entry for each of the 65536 UTF-16 units, with 0xFF in both bytes for every unit
    // not in the map.
    std::string bytes(65536 * 2, '\xFF');
    for (const auto& [unit, value] : codes) {
        // Big-endian: 一 with 0x1234 puts 0x12 at byte 2 × unit and 0x34 just after it.
        bytes[2 * unit] = static_cast<char>(value >> 8);
        bytes[2 * unit + 1] = static_cast<char>(value & 0xFF);
    }
    std::filesystem::create_directories(file.parent_path());
    writeAll(file, bytes);
}

std::string gbk(std::u16string_view text) {
    const auto bytes = codec::utf16ToGbk(text);
    if (!bytes) {
        throw std::invalid_argument("not convertible to GBK");
    }
    return *bytes;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

const std::map<char16_t, std::uint16_t>& sampleCodes() {
    static const std::map<char16_t, std::uint16_t> codes{
        {u'一', 0x1234}, {u'二', 0x5678}, {u'三', 0x9012},
        {u'四', 0x3456}, {u'五', 0x7890}, {u'六', 0x12FF},
    };
    return codes;
}

} // namespace custlex::test
