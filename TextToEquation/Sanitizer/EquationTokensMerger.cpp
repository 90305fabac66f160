#include "TextToEquation/Sanitizer/EquationTokensMerger.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"
#include "TextToEquation/Tokens/NumberWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;
using TextToEquationLog::Level;

namespace {

// The index of the word in the list, compared without case; -1 when it is not there.
template<std::size_t N> int indexOf(const std::array<std::string_view, N>& list, std::string_view word)
{
    if (word.size() > 7)
        return -1;
    std::string lowered = Foundation::lowercased(word);
    for (std::size_t index = 0; index < N; ++index)
        if (list[index] == lowered)
            return static_cast<int>(index);
    return -1;
}

// A number token whose value is 20, 30, ... 90 (or the negative of one) and whose last word
// is that tens word: "twenty", "minus forty".
bool isSpelledTens(const EquationToken& token)
{
    if (!token.item().isNumber() || !token.value())
        return false;
    std::string_view input = token.input();
    auto space = input.rfind(' ');
    std::string_view last = space == std::string_view::npos ? input : input.substr(space + 1);
    int index = indexOf(NumberWords::tens, last);
    return index >= 0 && absoluteValue(*token.value()) == DecimalNumber(20 + 10 * index);
}

// A number token "one" ... "nine" with that value.
bool isSpelledUnit(const EquationToken& token)
{
    if (!token.item().isNumber() || !token.value())
        return false;
    int index = indexOf(NumberWords::units, token.input());
    return index >= 0 && *token.value() == DecimalNumber(1 + index);
}

bool isNumberLike(const EquationToken& token)
{
    return token.item().isNumber() || token.item().isNumberScale();
}

// Anything that would round, overflow or underflow raises: a composed number is exact or none.
constexpr Foundation::DecimalNumberHandler exactly(
    Foundation::RoundingMode::plain, Foundation::DecimalNoScale, true, true, true, true);

bool isWholeNumber(const DecimalNumber& value)
{
    return !isNotANumber(value) && value.exponent() >= 0;
}

bool startsWithPointWord(std::string_view input)
{
    constexpr std::string_view point = "point";
    if (input.size() < point.size())
        return false;
    return Foundation::lowercased(input.substr(0, point.size())) == point
        && (input.size() == point.size() || input[point.size()] == ' ');
}

// The fraction digits of a spoken decimal point, made a number by mergeSpokenDecimalPoints:
// "point five" is 0.5.
bool isSpokenFraction(const EquationToken& token)
{
    return token.item().isNumber() && token.value() && startsWithPointWord(token.input());
}

// Whether a word of the text is "point", in any case.
bool holdsPointWord(std::string_view input)
{
    for (std::size_t start = 0; start < input.size();) {
        auto end = std::min(input.find(' ', start), input.size());
        if (startsWithPointWord(input.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

// A number said or written with a decimal point: "2.5", "2.0", "three point five".
bool saidWithDecimalPoint(const EquationToken& token)
{
    return token.item().isNumber() && token.value()
        && (!isWholeNumber(*token.value()) || token.input().find('.') != std::string::npos
            || holdsPointWord(token.input()));
}

// Whether the number was said with a minus, also when it is zero ("minus zero", "-0"), whose
// value has no sign.
bool saidNegative(const EquationToken& token)
{
    const DecimalNumber& value = *token.value();
    return isNegative(value) || (value.isZero() && beginsWithMinus(token.input()));
}

// The words of the run of numbers around positions `first` and `last`, joined by one space.
std::string inputsOfNumbersAround(const EquationTokens& tokens, std::size_t first, std::size_t last)
{
    while (first > 0 && tokens[first - 1].item().isNumber())
        --first;
    while (last + 1 < tokens.size() && tokens[last + 1].item().isNumber())
        ++last;
    std::string inputs;
    for (std::size_t index = first; index <= last; ++index)
        inputs += (index == first ? "" : " ") + tokens[index].input();
    return inputs;
}

// A run of numbers and scale words that the spell-out reader cannot read, composed as English
// composes it: each number with the scale words after it is one group ("1.5 million" is
// 1.5 x 1000000, "two hundred" then "0.5" is 200.5), the groups add up, and the thousand-scales
// must fall from one group to the next. None for anything else ("1.5 2 million", "thousand
// million", two "hundred"s in a row), which stays as it was.
std::optional<DecimalNumber> composedValue(
    EquationTokens::const_iterator begin, EquationTokens::const_iterator end)
{
    const DecimalNumber hundred(100);
    try {
        DecimalNumber total;
        std::optional<DecimalNumber> group; // the number of the group being read, with its hundreds
        std::optional<DecimalNumber> previousScale; // the last thousand-scale
        enum class Last { nothing, number, hundreds, scale } last = Last::nothing;
        bool negative = false;
        for (auto entry = begin; entry != end; ++entry) {
            if (!entry->value())
                return std::nullopt;
            DecimalNumber value = *entry->value();
            if (entry->item().isNumber()) {
                if (entry == begin && isNegative(value)) {
                    negative = true;
                    value = absoluteValue(value);
                }
                if (last == Last::number || isNegative(value))
                    return std::nullopt;
                if (last == Last::hundreds) {
                    // "two hundred" and then a number below a hundred: 2 x 100 + it.
                    if (!(value < hundred))
                        return std::nullopt;
                    group = NSExceptionCatcher::catch_([&] { return group->adding(value, exactly); });
                } else {
                    if (previousScale && !(value < *previousScale))
                        return std::nullopt;
                    group = value;
                }
                last = Last::number;
            } else if (value == hundred) {
                if (last == Last::hundreds)
                    return std::nullopt;
                DecimalNumber base = group.value_or(DecimalNumber::one());
                group = NSExceptionCatcher::catch_([&] { return base.multiplying(hundred, exactly); });
                last = Last::hundreds;
            } else {
                if (previousScale && !(value < *previousScale))
                    return std::nullopt;
                DecimalNumber base = group.value_or(DecimalNumber::one());
                DecimalNumber amount
                    = NSExceptionCatcher::catch_([&] { return base.multiplying(value, exactly); });
                total = NSExceptionCatcher::catch_([&] { return total.adding(amount, exactly); });
                group.reset();
                previousScale = value;
                last = Last::scale;
            }
        }
        if (group)
            total = NSExceptionCatcher::catch_([&] { return total.adding(*group, exactly); });
        return negative ? negativeValue(total) : total;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

EquationTokensMerger::EquationTokensMerger(std::shared_ptr<Log> logger)
    : m_logger(logger)
    , m_numberParser(std::make_unique<StringToNumberParser>(Foundation::Locale("en_US"), std::move(logger)))
{ }

EquationTokens EquationTokensMerger::performMerge(const EquationTokens& tokens) const
{
    // Each mergeable token is resolved against the resolved token before it and the original
    // token after it: the list the rules resolve the first mergeable token of, one at a time.
    EquationTokens result;
    result.reserve(tokens.size());
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const EquationToken& token = tokens[index];
        auto kind = token.item().mergeableOperatorToken();
        if (!kind) {
            result.push_back(token);
            continue;
        }
        const EquationToken* previous = result.empty() ? nullptr : &result.back();
        const EquationToken* next = index + 1 < tokens.size() ? &tokens[index + 1] : nullptr;
        auto resolution = resolveMergeable(*kind, token, previous, next);
        if (resolution.consumedPrevious)
            result.back() = std::move(resolution.token);
        else
            result.push_back(std::move(resolution.token));
        if (resolution.consumedNext)
            ++index;
    }
    return result;
}

EquationTokens EquationTokensMerger::mergeSpokenDecimalPoints(const EquationTokens& tokens) const
{
    EquationTokens result;
    result.reserve(tokens.size());
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const EquationToken& token = tokens[index];
        bool isPoint = token.item().isUnknown() && Foundation::lowercased(token.input()) == "point";
        std::string digits;
        std::string input = token.input();
        std::size_t next = index + 1;
        // The digits after the point, said one by one ("point one four") or together ("point 25").
        for (; isPoint && next < tokens.size(); ++next) {
            const EquationToken& digit = tokens[next];
            if (!digit.item().isNumber() || !digit.value() || !isWholeNumber(*digit.value())
                || isNegative(*digit.value()))
                break;
            // The digits as written: "point 05" is 0.05.
            digits
                += StringToNumberParser::writtenDigits(digit.input()).value_or(digit.value()->description());
            input += " " + digit.input();
        }
        if (digits.empty()) {
            result.push_back(token);
            continue;
        }
        result.emplace_back(Item::number(), std::move(input), DecimalNumber("0." + digits));
        index = next - 1;
    }
    return result;
}

EquationTokens EquationTokensMerger::attachSpokenFractions(
    const EquationTokens& tokens, std::size_t from) const
{
    EquationTokens result(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(from));
    result.reserve(tokens.size());
    for (std::size_t index = from; index < tokens.size(); ++index) {
        const EquationToken& token = tokens[index];
        if (isSpokenFraction(token) && result.size() > from) {
            const EquationToken& whole = result.back();
            if (whole.item().isNumber() && whole.value() && !saidWithDecimalPoint(whole)) {
                const DecimalNumber& value = *whole.value();
                DecimalNumber fraction = *token.value();
                // The sign said with the whole number is the decimal's ("minus zero point five").
                bool negative = saidNegative(whole);
                std::optional<DecimalNumber> joined;
                try {
                    joined = NSExceptionCatcher::catch_([&] {
                        return negative ? value.subtracting(fraction, exactly)
                                        : value.adding(fraction, exactly);
                    });
                } catch (const std::exception&) { }
                if (joined) {
                    result.back()
                        = EquationToken(Item::number(), whole.input() + " " + token.input(), *joined);
                    continue;
                }
            }
        }
        result.push_back(token);
    }
    return result;
}

std::optional<EquationTextRefusal> EquationTokensMerger::holdsSecondDecimalPoint(
    const EquationTokens& tokens) const
{
    for (std::size_t index = 1; index < tokens.size(); ++index) {
        if (isSpokenFraction(tokens[index]) && saidWithDecimalPoint(tokens[index - 1]))
            return EquationTextRefusal { "cannot read the number",
                inputsOfNumbersAround(tokens, index - 1, index), "more than one decimal point" };
    }
    return std::nullopt;
}

EquationTokensMerger::Joined EquationTokensMerger::joinNumbersSaidApart(const EquationTokens& tokens)
{
    // A number's digits as written ("000" keeps its zeros); for words, those of the value, with
    // the sign said ("minus zero" is "-0").
    auto digitsOf = [](const EquationToken& token) {
        if (auto written = StringToNumberParser::writtenDigits(token.input()))
            return *written;
        std::string digits = saidNegative(token) && token.value()->isZero() ? "-" : "";
        return digits.append(token.value()->description());
    };
    auto isJoinable = [](const EquationToken& token) { return token.item().isNumber() && token.value(); };
    Joined joined;
    joined.tokens.reserve(tokens.size());
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        std::size_t end = index + 1;
        while (isJoinable(tokens[index]) && end < tokens.size() && isJoinable(tokens[end]))
            ++end;
        if (end == index + 1) {
            joined.tokens.push_back(tokens[index]);
            continue;
        }
        std::string digits;
        std::string inputs;
        for (std::size_t entry = index; entry < end; ++entry) {
            digits += digitsOf(tokens[entry]);
            inputs += (entry == index ? "" : " ") + tokens[entry].input();
        }
        auto value = m_numberParser->parse({ digits }).number;
        if (!value) {
            auto problem = m_numberParser->numeralProblem(digits);
            joined.refusal = EquationTextRefusal { "cannot read the number", inputs, problem.value_or("") };
            return joined;
        }
        TextToEquationLog::write(m_logger, Level::debug, [&] {
            std::string line = "Joined ";
            return line.append(inputs).append(" to ").append(digits);
        });
        joined.tokens.emplace_back(Item::number(), std::move(inputs), value);
        index = end - 1;
    }
    return joined;
}

EquationTokens EquationTokensMerger::mergeTensAndUnits(const EquationTokens& tokens, std::size_t from) const
{
    EquationTokens result(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(from));
    result.reserve(tokens.size());
    for (std::size_t index = from; index < tokens.size(); ++index) {
        const EquationToken& token = tokens[index];
        if (index + 1 < tokens.size() && isSpelledTens(token) && isSpelledUnit(tokens[index + 1])) {
            const EquationToken& unit = tokens[index + 1];
            const DecimalNumber& tens = *token.value();
            DecimalNumber value
                = tens < DecimalNumber::zero() ? tens.subtracting(*unit.value()) : tens.adding(*unit.value());
            result.emplace_back(Item::number(), token.input() + " " + unit.input(), value);
            ++index;
            continue;
        }
        result.push_back(token);
    }
    return result;
}

EquationTokens EquationTokensMerger::performSpecialNumbersMerge(
    const EquationTokens& original, std::ptrdiff_t startAfterIndex)
{
    std::size_t from = startAfterIndex < 0 ? 0 : static_cast<std::size_t>(startAfterIndex) + 1;
    if (from > original.size())
        return original;
    EquationTokens tokens = attachSpokenFractions(mergeTensAndUnits(original, from), from);

    // The rules walk from a position, take the first run of two or more number-like tokens (only
    // the first of them may be negative), merge it when it holds a scale word and reads as one
    // number, and walk again after it. The tokens before `position` are settled in `result`.
    EquationTokens result(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(from));
    result.reserve(tokens.size());
    std::size_t position = from;
    while (true) {
        std::size_t runStart = 0;
        std::size_t runLength = 0;
        std::size_t index = position;
        for (; index < tokens.size(); ++index) {
            const EquationToken& token = tokens[index];
            bool joins = isNumberLike(token)
                && (runLength == 0 || (token.value() && !(*token.value() < DecimalNumber::zero())));
            if (joins) {
                if (runLength == 0)
                    runStart = index;
                ++runLength;
            } else if (runLength >= 2) {
                break;
            } else {
                runLength = 0;
            }
        }
        if (runLength < 2) {
            result.insert(result.end(), tokens.begin() + static_cast<std::ptrdiff_t>(position), tokens.end());
            return result;
        }
        result.insert(result.end(), tokens.begin() + static_cast<std::ptrdiff_t>(position),
            tokens.begin() + static_cast<std::ptrdiff_t>(runStart));
        auto runBegin = tokens.begin() + static_cast<std::ptrdiff_t>(runStart);
        auto runEnd = runBegin + static_cast<std::ptrdiff_t>(runLength);
        position = runStart + runLength;
        bool hasScale = std::any_of(
            runBegin, runEnd, [](const EquationToken& token) { return token.item().isNumberScale(); });
        if (!hasScale) {
            result.insert(result.end(), runBegin, runEnd);
            continue;
        }
        std::string text;
        std::string inputs;
        for (auto entry = runBegin; entry != runEnd; ++entry) {
            std::string piece = entry->input();
            if (entry->item().isNumber() && entry->value())
                piece = m_numberParser->spelledOut(*entry->value()).value_or(entry->input());
            if (entry != runBegin) {
                text += ' ';
                inputs += ' ';
            }
            text += piece;
            inputs += entry->input();
        }
        // The spell-out reader knows no decimals before a scale word ("one point five million"),
        // and adds those after one as doubles ("six billion point six two three six" would end
        // in .6237): a run with a decimal is composed exactly.
        bool holdsDecimal = std::any_of(runBegin, runEnd, [](const EquationToken& token) {
            return token.item().isNumber() && token.value() && !isWholeNumber(*token.value());
        });
        std::optional<DecimalNumber> value;
        if (holdsDecimal)
            value = composedValue(runBegin, runEnd);
        if (!value)
            value = m_numberParser->parse({ text }).number;
        if (!value)
            value = composedValue(runBegin, runEnd);
        if (value) {
            TextToEquationLog::write(
                m_logger, Level::debug, [&] { return "Parsed " + text + " to " + value->description(); });
            result.emplace_back(Item::number(), std::move(inputs), value);
        } else {
            TextToEquationLog::write(
                m_logger, Level::warning, [&] { return "Could not create number for " + text; });
            result.insert(result.end(), runBegin, runEnd);
        }
    }
}

} // namespace Abacor
