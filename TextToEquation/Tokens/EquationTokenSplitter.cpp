#include "TextToEquation/Tokens/EquationTokenSplitter.h"

#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Abacor {

namespace {

// The scalar that starts `text` at `offset` (U+FFFD for ill-formed bytes), and where it ends.
UChar32 scalarAt(std::string_view text, std::size_t offset, std::size_t& end)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    auto position = static_cast<int32_t>(offset);
    UChar32 scalar;
    U8_NEXT(bytes, position, length, scalar);
    end = static_cast<std::size_t>(position);
    return scalar < 0 ? 0xFFFD : scalar;
}

bool isWhitespaceOrNewline(UChar32 scalar)
{
    return u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE);
}

// The minus signs of no kind ("-" and the fullwidth hyphen-minus) start a word that the next
// character joins, so that "-3" is one word.
bool joinsNextCharacter(std::string_view character)
{
    return character == "-" || character == "\uFF0D";
}

} // namespace

std::string_view trimmedWhitespaceAndNewlines(std::string_view text)
{
    // From the front: scalar by scalar.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = 0;
        // Ill-formed bytes read as U+FFFD, which is no white space.
        if (!isWhitespaceOrNewline(scalarAt(text, start, end)))
            break;
        start = end;
    }
    // From the back: find where the last scalar starts.
    std::size_t stop = text.size();
    while (stop > start) {
        std::size_t begin = stop - 1;
        while (begin > start && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80 && stop - begin < 4)
            --begin;
        std::size_t end = 0;
        UChar32 scalar = scalarAt(text, begin, end);
        if (end != stop || !isWhitespaceOrNewline(scalar))
            break;
        stop = begin;
    }
    return text.substr(start, stop - start);
}

EquationTokenSplitter::EquationTokenSplitter(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

EquationTokenSplitter::SplitterMode EquationTokenSplitter::characterClass(std::string_view character)
{
    if (character.empty())
        return SplitterMode::none;
    std::size_t end = 0;
    UChar32 scalar = scalarAt(character, 0, end);
    if (u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC))
        return SplitterMode::letter;
    switch (u_charType(scalar)) {
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
        return SplitterMode::symbol;
    default:
        break;
    }
    if (u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE || scalar == ',' || scalar == '.')
        return SplitterMode::number;
    return SplitterMode::none;
}

std::vector<std::string> EquationTokenSplitter::split(std::string_view string)
{
    std::vector<std::string> words;
    std::string current;
    bool previousStoodAlone = false; // the last word is a character of no kind, just added
    auto boundaries = Foundation::characterBoundaries(string);
    for (std::size_t index = 0; index + 1 < boundaries.size(); ++index) {
        std::string_view character
            = string.substr(boundaries[index], boundaries[index + 1] - boundaries[index]);
        if (character == " ") {
            if (!current.empty())
                addWord(current, words);
            current.clear();
            m_mode = SplitterMode::none;
        }
        SplitterMode kind = characterClass(character);
        if (kind == SplitterMode::none && !joinsNextCharacter(character)
            && !trimmedWhitespaceAndNewlines(character).empty()) {
            // Any other character of no kind ("*", "/", "(", ")", "%", "&", ...) is a word of its
            // own: glued to the digits after it, "*3" or "(5" would be read as no word at all. A
            // repeated one stays one word ("**", "//"), which is no operator; brackets stand alone.
            bool repeats = previousStoodAlone && current.empty() && words.back().starts_with(character)
                && character != "(" && character != ")";
            if (repeats) {
                words.back() += character;
                continue;
            }
            if (!trimmedWhitespaceAndNewlines(current).empty())
                addWord(current, words);
            std::size_t count = words.size();
            addWord(character, words);
            previousStoodAlone = words.size() > count;
            current.clear();
            m_mode = SplitterMode::none;
            continue;
        }
        previousStoodAlone = false;
        if (joinsNextCharacter(character) && joinsNextCharacter(trimmedWhitespaceAndNewlines(current))) {
            // "5--3": a minus after a minus is the sign of what follows, not part of one word "--3".
            addWord(current, words);
            current.assign(character);
            continue;
        }
        if (m_mode != SplitterMode::none) {
            if (kind == m_mode) {
                current += character;
            } else {
                if (!current.empty())
                    addWord(current, words);
                current.assign(character);
                m_mode = kind;
            }
        } else {
            current += character;
            m_mode = kind;
        }
    }
    std::string_view rest = trimmedWhitespaceAndNewlines(current);
    if (!rest.empty())
        addWord(rest, words);
    return words;
}

void EquationTokenSplitter::addWord(std::string_view word, std::vector<std::string>& words) const
{
    std::string_view trimmed = trimmedWhitespaceAndNewlines(word);
    if (!trimmed.empty()) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::debug,
            [&] { return "Adding splitted word: `" + std::string(trimmed) + "`"; });
        words.emplace_back(trimmed);
    } else {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::debug,
            [&] { return "Ignored adding empty trimmed word `" + std::string(word) + "`"; });
    }
}

} // namespace Abacor
