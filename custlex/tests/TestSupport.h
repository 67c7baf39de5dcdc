// Small helpers shared by the CustLex tests: temporary folders, code indexes
// and GBK literals built on the fly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace custlex::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes a code index in which only the given characters have codes.
void writeCodeIndex(const std::filesystem::path& file,
                    const std::map<char16_t, std::uint16_t>& codes);

// The GBK bytes of a UTF-16 text (which must be convertible).
std::string gbk(std::u16string_view text);

std::string readAll(const std::filesystem::path& file);
void writeAll(const std::filesystem::path& file, std::string_view content);

// The characters of the test index: 一 1234, 二 5678, 三 9012, 四 3456,
// 五 7890, 六 12 (two digits); 七 has no code.
const std::map<char16_t, std::uint16_t>& sampleCodes();

} // namespace custlex::test
