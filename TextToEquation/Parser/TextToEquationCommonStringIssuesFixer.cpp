#include "TextToEquation/Parser/TextToEquationCommonStringIssuesFixer.h"

#include "TextToEquation/Tokens/NumberWords.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Abacor {

namespace {

bool isAsciiLetter(char character)
{
    return std::isalpha(static_cast<unsigned char>(character)) != 0;
}

template<std::size_t N> bool isOneOf(const std::array<std::string_view, N>& list, std::string_view word)
{
    return std::any_of(list.begin(), list.end(), [&](std::string_view entry) {
        return entry.size() == word.size()
            && std::equal(entry.begin(), entry.end(), word.begin(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    });
}

// "per cent" in any case ("Per cent", "PER CENT") becomes "percent".
std::string replacingPerCent(std::string_view string)
{
    constexpr std::string_view from = "per cent";
    constexpr std::string_view to = "percent";
    // ASCII letters folded alone: the offsets stay those of the text.
    std::string folded(string);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char character) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    });
    std::string result;
    result.reserve(string.size());
    std::size_t position = 0;
    for (auto found = folded.find(from); found != std::string::npos; found = folded.find(from, position)) {
        result.append(string.substr(position, found - position));
        result.append(to);
        position = found + from.size();
    }
    result.append(string.substr(position));
    return result;
}

// "twenty-five" is written as "twenty five": the splitter would glue the hyphen to "five" as a
// minus sign and the word would be lost.
void unhyphenatingCompoundNumbers(std::string& text)
{
    for (std::size_t hyphen = text.find('-'); hyphen != std::string::npos;
         hyphen = text.find('-', hyphen + 1)) {
        std::size_t start = hyphen;
        while (start > 0 && isAsciiLetter(text[start - 1]))
            --start;
        std::size_t end = hyphen + 1;
        while (end < text.size() && isAsciiLetter(text[end]))
            ++end;
        // Whole words only: the tens word must not end a longer run of letters, nor the units
        // word begin one ("twenty-fifth" stays).
        bool wholeBefore = start == 0 || static_cast<unsigned char>(text[start - 1]) < 0x80;
        bool wholeAfter = end == text.size() || static_cast<unsigned char>(text[end]) < 0x80;
        if (wholeBefore && wholeAfter
            && isOneOf(NumberWords::tens, std::string_view(text).substr(start, hyphen - start))
            && isOneOf(NumberWords::units, std::string_view(text).substr(hyphen + 1, end - hyphen - 1)))
            text[hyphen] = ' ';
    }
}

} // namespace

TextToEquationCommonStringIssuesFixer::TextToEquationCommonStringIssuesFixer(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

std::string TextToEquationCommonStringIssuesFixer::fix(std::string_view string) const
{
    std::string result = replacingPerCent(string);
    unhyphenatingCompoundNumbers(result);
    return result;
}

} // namespace Abacor
