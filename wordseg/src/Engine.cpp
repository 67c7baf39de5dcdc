/*
 * Forwards loading and custom words to the Lexicon and segmentation to a Segmenter built over that
 * Lexicon; wordsFromTags then turns a tag string back into words.
 */
#include "Engine.h"

#include "Gbk.h"

namespace wordseg {

// The Segmenter holds a reference to the Lexicon, so the Lexicon must be created first; both live
// on the heap, so a moved Engine keeps that reference valid.
Engine::Engine()
    : m_lexicon(std::make_unique<Lexicon>())
    , m_segmenter(std::make_unique<Segmenter>(*m_lexicon)) {}

Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

bool Engine::load(const std::string& dir, std::string* error) {
    return m_lexicon->loadDirectory(dir, error);
}

bool Engine::loadFromBytes(std::string_view numberFile, std::string_view dataFile,
                           std::string_view ambiguityFile, std::string* error) {
    return m_lexicon->loadFromBytes(numberFile, dataFile, ambiguityFile, error);
}

void Engine::setCustomWords(std::vector<std::string> words) {
    m_lexicon->setCustomWords(std::move(words));
}

std::string Engine::segment(std::string_view text) {
    std::string tags(text.size() + 1, '\0');
    // Shrinks the buffer to the returned tag count, dropping the trailing NUL.
    tags.resize(segment(text, tags.data()));
    return tags;
}

std::size_t Engine::segment(std::string_view text, char* tags) {
    return m_segmenter->segmentText(text, tags);
}

std::vector<std::string> wordsFromTags(std::string_view text, std::string_view tags) {
    std::vector<std::string> words;
    std::size_t byte = 0;
    char previous = 0;
    for (const char tag : tags) {
        if (byte >= text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[byte]);
        // A lead byte of 0x80 or above takes two bytes only when a non-NUL byte follows it.
        const std::size_t width =
            (c >= 0x80 && byte + 1 < text.size() && text[byte + 1] != 0) ? 2 : 1;
        // For example, tags "0011" over four Chinese characters give two words, while "22" gives
        // two one-character words.
        const bool joins = (tag == '0' || tag == '1') && tag == previous;
        if (!joins) {
            words.emplace_back();
        }
        words.back().append(text.substr(byte, width));
        byte += width;
        previous = tag;
    }
    return words;
}

} // namespace wordseg
