// The segmentation engine: loads the dictionary tables once and segments any number of texts.
#pragma once

#include "Lexicon.h"
#include "Segmenter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wordseg {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(Engine&&) noexcept;
    Engine& operator=(Engine&&) noexcept;

    /// Loads "newnumber.dat", "newdata.dat" and (when present) "qiyi_qx.dat" from dir, which
    /// ends with its path separator. False with *error set when a lexicon file is missing or
    /// broken.
    bool load(const std::string& dir, std::string* error);
    /// Same from file contents; ambiguityFile may be empty.
    bool loadFromBytes(std::string_view numberFile, std::string_view dataFile,
                       std::string_view ambiguityFile, std::string* error);

    /// Custom words, GBK; empty ones are skipped, longer than 50 bytes cut to 50.
    void setCustomWords(std::vector<std::string> words);

    /// Tags of text (up to its first NUL): one per character, see wordseg.h.
    std::string segment(std::string_view text);
    /// Same into a caller buffer of text.size() + 1 bytes; returns the number of tags.
    std::size_t segment(std::string_view text, char* tags);

    const Lexicon& lexicon() const { return *m_lexicon; }

private:
    std::unique_ptr<Lexicon> m_lexicon;
    std::unique_ptr<Segmenter> m_segmenter;
};

/// Splits GBK text into words by its tags: a word is a maximal run of one '0' or '1' digit,
/// and every '2'/'4' character stands alone.
std::vector<std::string> wordsFromTags(std::string_view text, std::string_view tags);

} // namespace wordseg
