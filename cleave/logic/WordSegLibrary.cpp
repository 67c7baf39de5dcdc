/*
 * Binds the segmentation library's four entry points with dlopen on first use and wraps each one
 * in a Qt call. Every wrapper first calls load, encodes its QString arguments as GBK through
 * GbkText, calls the bound function, and turns its byte output back into a QString or a status
 * code. A failed load is stored in m_error, so each object tries the library only once and later
 * calls fail at once with the same reason. The handle stays open until the object is destroyed.
 */
#include "logic/WordSegLibrary.h"

#include "platform/GbkText.h"

#include "wordseg.h"

#include <dlfcn.h>

#include <cstring>

namespace {

constexpr size_t kCodeBytes = 7;
constexpr size_t kMaxCodes = 4096;

} // namespace

WordSegLibrary::WordSegLibrary(QString libraryName)
    : m_name(std::move(libraryName)) {}

WordSegLibrary::~WordSegLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

bool WordSegLibrary::load(QString* error) {
    // Only the first call runs dlopen: after a success m_handle blocks a retry, and after a
    // failure the non-empty m_error does.
    if (!m_handle && m_error.isEmpty()) {
        m_handle = dlopen(m_name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            m_error = QString::fromLocal8Bit(dlerror());
        } else {
            // The types come from the library's own header.
            m_divide =
                reinterpret_cast<decltype(&::DivideSentence)>(dlsym(m_handle, "DivideSentence"));
            m_itemCode = reinterpret_cast<decltype(&::GetItemCode)>(dlsym(m_handle, "GetItemCode"));
            m_addWord = reinterpret_cast<decltype(&::AddWord)>(dlsym(m_handle, "AddWord"));
            m_convert = reinterpret_cast<decltype(&::Convert)>(dlsym(m_handle, "Convert"));
            // All four symbols must bind. On a partial match the handle is closed and every
            // pointer is cleared, so no wrapper can call into a half-bound library.
            if (!m_divide || !m_itemCode || !m_addWord || !m_convert) {
                m_error = QStringLiteral("%1 lacks one of DivideSentence, GetItemCode, AddWord, "
                                         "Convert")
                              .arg(m_name);
                dlclose(m_handle);
                m_handle = nullptr;
                m_divide = nullptr;
                m_itemCode = nullptr;
                m_addWord = nullptr;
                m_convert = nullptr;
            }
        }
    }
    // Repeated calls after a failure also reach this line, so every caller that passes error gets
    // the stored reason.
    if (!m_handle && error)
        *error = m_error;
    return m_handle != nullptr;
}

std::optional<QString> WordSegLibrary::divideSentence(const QString& folder, const QString& text,
                                                      QString* error) {
    if (!load(error))
        return std::nullopt;
    const auto gbk = GbkText::encode(text);
    if (!gbk) {
        if (error)
            *error = QStringLiteral("text outside GBK");
        return std::nullopt;
    }
    const QByteArray dir = folder.toLocal8Bit();
    // The buffer holds one tag byte per GBK byte plus a terminating NUL. Because it is read back
    // as a C string, the tags end at the first NUL the library writes.
    QByteArray tags(gbk->size() + 1, '\0');
    if (m_divide(dir.constData(), gbk->constData(), tags.data()) != 1) {
        if (error)
            *error = QStringLiteral("DivideSentence failed for the dictionary in %1").arg(folder);
        return std::nullopt;
    }
    const QString result = QString::fromLatin1(tags.constData());
    // Two Chinese characters are four GBK bytes, so the buffer has room for five. A result of four
    // tags would not line up with the two characters and is refused.
    if (result.size() != text.size()) {
        if (error)
            *error = QStringLiteral("DivideSentence gave %1 tags for %2 characters")
                         .arg(result.size())
                         .arg(text.size());
        return std::nullopt;
    }
    return result;
}

QString WordSegLibrary::customCode(const QString& word) {
    if (!load())
        return QString();
    const auto gbk = GbkText::encode(word);
    if (!gbk || gbk->isEmpty())
        return QString();
    // The buffer is allocated on the first call and reused by every later one.
    if (m_codes.empty())
        m_codes.assign(kCodeBytes * kMaxCodes + 8, '\0');
    // Six blanks and a NUL are preset in the first code slot. A code shorter than six bytes
    // therefore reads with blanks, which are removed below.
    std::memset(m_codes.data(), ' ', 6);
    m_codes[6] = '\0';
    const int found = m_itemCode(gbk->constData(), m_codes.data(), 100);
    // Zero and negative counts both mean that the word has no code.
    if (found == 0 || found < 0)
        return QString();
    // Only the first code's six bytes are read; any further codes in m_codes are ignored.
    QString code = QString::fromLatin1(m_codes.data(), 6);
    code.remove(QLatin1Char(' '));
    return code;
}

int WordSegLibrary::addWord(const QString& code, const QString& word) {
    // -2 and -1 are the header's statuses for a missing library and for a failed store; -1 also
    // covers text that GBK cannot encode.
    if (!load())
        return -2;
    const auto gbkCode = GbkText::encode(code);
    const auto gbkWord = GbkText::encode(word);
    if (!gbkCode || !gbkWord)
        return -1;
    return m_addWord(gbkCode->constData(), gbkWord->constData());
}

QString WordSegLibrary::convert(const QString& word) {
    if (!load())
        return QString();
    const auto gbk = GbkText::encode(word);
    if (!gbk || gbk->isEmpty())
        return QString();
    // Ten NULs as the dialog hands over; the code has at most six digits.
    char code[100] = {};
    // A non-positive return means no code. The read length is bounded by the buffer, so a code
    // without a NUL still stops at the buffer's end.
    if (m_convert(gbk->constData(), code, int(sizeof code)) <= 0)
        return QString();
    return QString::fromLatin1(code, qsizetype(qstrnlen(code, sizeof code)));
}
