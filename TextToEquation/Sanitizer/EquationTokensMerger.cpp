#include "TextToEquation/Sanitizer/EquationTokensMerger.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Platform/Foundation/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"

#include <array>
#include <string_view>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;
using TextToEquationLog::Level;

namespace {

constexpr std::array<std::string_view, 8> tensWords
    = { "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety" };
constexpr std::array<std::string_view, 9> unitsWords
    = { "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };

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
    int index = indexOf(tensWords, last);
    return index >= 0 && absoluteValue(*token.value()) == DecimalNumber(20 + 10 * index);
}

// A number token "one" ... "nine" with that value.
bool isSpelledUnit(const EquationToken& token)
{
    if (!token.item().isNumber() || !token.value())
        return false;
    int index = indexOf(unitsWords, token.input());
    return index >= 0 && *token.value() == DecimalNumber(1 + index);
}

bool isNumberLike(const EquationToken& token)
{
    return token.item().isNumber() || token.item().isNumberScale();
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
    EquationTokens tokens = mergeTensAndUnits(original, from);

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
        if (auto value = m_numberParser->parse({ text }).number) {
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
