#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Abacor {

// Splits a text into words at spaces and wherever the kind of character changes (letters, digits,
// symbols), walking user-perceived characters: "5+3" is "5", "+", "3"; "five plus three" three
// words. A minus sign of no kind ("-", the fullwidth hyphen-minus) starts a word that the next
// character joins, so "5-3" gives "5" and "-3"; every other character of no kind ("*", "/", "(",
// ")", "%", "&", ...) is a word of its own: "(5+3)*2" is "(", "5", "+", "3", ")", "*", "2". One
// splitter serves one caller at a time. None of these fail: an empty text gives no words.
class ABACOR_EXPORT EquationTokenSplitter {
public:
    enum class SplitterMode { none, letter, number, symbol };

    explicit EquationTokenSplitter(std::shared_ptr<Log> logger = nullptr);

    // The words, trimmed of whitespace and newlines; never an empty one.
    std::vector<std::string> split(std::string_view string);
    // Appends the word trimmed, unless nothing is left of it.
    void addWord(std::string_view word, std::vector<std::string>& words) const;

    // The kind of one user-perceived character (judged on its first scalar).
    static SplitterMode characterClass(std::string_view character);

    SplitterMode mode() const { return m_mode; }
    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    std::shared_ptr<Log> m_logger;
    SplitterMode m_mode = SplitterMode::none;
};

// The text without leading and trailing white space and newlines (the Unicode White_Space
// characters); ill-formed bytes are not white space.
ABACOR_EXPORT std::string_view trimmedWhitespaceAndNewlines(std::string_view text);

} // namespace Abacor
