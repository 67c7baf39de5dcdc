#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The segmentation library, loaded by name ("libwordseg.so", found through
// the program's library path) when first needed and kept loaded.
class WordSegLibrary {
public:
    // Test hook: another file or name to load.
    explicit WordSegLibrary(QString libraryName = QStringLiteral("libwordseg.so"));
    ~WordSegLibrary();
    WordSegLibrary(const WordSegLibrary&) = delete;
    WordSegLibrary& operator=(const WordSegLibrary&) = delete;

    // Whether the library and its functions could be bound; *error says why not.
    bool load(QString* error = nullptr);

    // DivideSentence over the dictionary in `folder` (ending in "/"): one tag
    // per character of the text. The text must be GBK-encodable. nullopt with
    // *error when the library is missing or the segmentation fails.
    std::optional<QString> divideSentence(const QString& folder, const QString& text,
                                          QString* error = nullptr);

    // GetItemCode: the word's first custom code without blanks, or an empty
    // string when it has none (or the library cannot tell).
    QString customCode(const QString& word);

    // AddWord (code, word): 0 added, 1 already stored, -1 the store cannot be
    // opened (or a text is not GBK), -2 the custom-word library is missing.
    int addWord(const QString& code, const QString& word);

    // Convert: the automatic Tessel code of a word, empty when none can be
    // formed (or the library cannot tell).
    QString convert(const QString& word);

private:
    using DivideFn = int (*)(const char*, const char*, char*);
    using ItemCodeFn = int (*)(const char*, char*, int);
    using AddWordFn = int (*)(const char*, const char*);
    using ConvertFn = int (*)(const char*, char*, int);

    QString m_name;
    void* m_handle = nullptr;
    DivideFn m_divide = nullptr;
    ItemCodeFn m_itemCode = nullptr;
    AddWordFn m_addWord = nullptr;
    ConvertFn m_convert = nullptr;
    QString m_error;
    // The custom-word library writes 7 bytes for every code of a word without
    // looking at the capacity, so the buffer has room for very many codes.
    std::vector<char> m_codes;
};
