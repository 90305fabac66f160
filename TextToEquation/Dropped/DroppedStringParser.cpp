/*
 * Extracts a decimal number from free text in stages: find the first candidate, unify its minus
 * sign, remove the grouping separators, and rewrite the decimal separator as the "." handed to
 * DecimalNumber. Each stage may end the parse with none. The separator is consulted at every call,
 * so a change applies to the next one.
 */
#include "TextToEquation/Dropped/DroppedStringParser.h"

#include <algorithm>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::RegularExpression;

namespace {

std::string replacingAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement is not itself replaced. An
    // empty `from` would match forever.
    for (auto found = text.find(from); found != std::string::npos; found = text.find(from, found + to.size()))
        text.replace(found, from.size(), to);
    return text;
}

} // namespace

// The first expression accepts both minus signs, the other two only the ASCII one, which is why
// number() converts U+2212 before they are applied.
DroppedStringParser::DroppedStringParser(std::string decimalSeparator)
    : m_decimalSeparator(std::move(decimalSeparator))
    , m_sanitizeNumberInputExpression(RegularExpression::create("[\u2212-]?[0-9\\.,]+"))
    , m_numberWithCommaSeparatorExpression(RegularExpression::create("[-]?[0-9,]+"))
    , m_numberWithDotSeparatorExpression(RegularExpression::create("[-]?[0-9\\.]+"))
{ }

std::optional<DecimalNumber> DroppedStringParser::number(std::string_view text) const
{
    if (!m_sanitizeNumberInputExpression)
        return std::nullopt;
    auto match = m_sanitizeNumberInputExpression->firstMatchText(text);
    if (!match)
        return std::nullopt;
    auto cleaned = removeGroupingSeparator(replacingAll(std::move(*match), "\u2212", "-"));
    if (!cleaned)
        return std::nullopt;
    std::string candidate = *cleaned;
    // Only the part up to a second decimal separator counts: with ",", "1.234,5" arrives as
    // "1234,5" and becomes "1234.5", while "1,2,3" becomes "1.2".
    if (auto separator = cleaned->find(m_decimalSeparator); separator != std::string::npos) {
        std::string_view rest = std::string_view(*cleaned).substr(separator + m_decimalSeparator.size());
        candidate = cleaned->substr(0, separator) + "."
            + std::string(rest.substr(0, rest.find(m_decimalSeparator)));
    }
    // A text without any digit (a lone "." or ",") is no number.
    if (std::none_of(candidate.begin(), candidate.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    DecimalNumber value(candidate);
    if (value.isNaN())
        return std::nullopt;
    return value;
}

std::optional<std::string> DroppedStringParser::removeGroupingSeparator(std::string_view text) const
{
    std::string_view grouping;
    const RegularExpression* check = nullptr;
    if (m_decimalSeparator == ".") {
        grouping = ",";
        check = m_numberWithDotSeparatorExpression.get();
    } else if (m_decimalSeparator == ",") {
        grouping = ".";
        check = m_numberWithCommaSeparatorExpression.get();
    } else {
        return std::nullopt;
    }
    // Grouping is removed wherever it stands, without checking for groups of three: with "." as
    // decimal separator, "1,2,3" becomes "123". A lone "," leaves an empty text, which the
    // expression below does not match.
    std::string ungrouped = replacingAll(std::string(text), grouping, "");
    if (!check)
        return std::nullopt;
    return check->firstMatchText(ungrouped);
}

} // namespace Abacor
