/*
 * Finds the grouping separators in typed numbers, as byte offsets into the token. The token is cut
 * into runs of digits and separators, and each run is judged as a whole: it gives all its grouping
 * separators or none. With "," and ".", the token "2*1,234,567.8" gives 3 and 7.
 */
#include "CalculatorHost/TypedNumber.h"

namespace CalculatorHost {

namespace {

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The offsets of the grouping separators when the number `run` (starting at `start` in its token)
// is grouped; none otherwise.
std::vector<std::size_t> groupedSeparators(
    std::string_view run, std::size_t start, std::string_view grouping, std::string_view decimal)
{
    std::size_t at = 0;
    std::size_t leading = 0;
    while (at < run.size() && isDigit(run[at])) {
        ++at;
        ++leading;
    }
    // One to three digits must come before the first separator, so "1234,567" gives nothing.
    if (leading < 1 || leading > 3)
        return {};
    std::vector<std::size_t> separators;
    while (run.substr(at).starts_with(grouping)) {
        const std::size_t separator = at;
        at += grouping.size();
        std::size_t digits = 0;
        // Counting stops at a fourth digit, which is enough to reject "1,2345".
        while (at < run.size() && isDigit(run[at]) && digits < 4) {
            ++at;
            ++digits;
        }
        if (digits != 3)
            return {};
        separators.push_back(start + separator);
    }
    if (separators.empty())
        return {};
    // What follows the groups must be one decimal separator and then only digits, possibly none:
    // "1,234." is grouped, "1,234.5,678" is not.
    if (at < run.size()) {
        if (!run.substr(at).starts_with(decimal))
            return {};
        at += decimal.size();
        while (at < run.size() && isDigit(run[at]))
            ++at;
        if (at < run.size())
            return {};
    }
    return separators;
}

} // namespace

std::vector<std::size_t> groupingSeparatorsIn(
    std::string_view token, std::string_view grouping, std::string_view decimal)
{
    std::vector<std::size_t> found;
    // An empty separator would match everywhere without moving on, and with equal ones the two
    // roles could not be told apart.
    if (grouping.empty() || decimal.empty() || grouping == decimal)
        return found;
    // Runs of digits and separators, each read as one number.
    std::size_t at = 0;
    while (at < token.size()) {
        auto partOfNumber = [&](std::size_t position) -> std::size_t {
            if (isDigit(token[position]))
                return 1;
            for (auto separator : { grouping, decimal })
                if (token.substr(position).starts_with(separator))
                    return separator.size();
            return 0;
        };
        const std::size_t start = at;
        for (std::size_t length; at < token.size() && (length = partOfNumber(at)) > 0;)
            at += length;
        // No number starts here, so one byte, such as an operator, is skipped; without this step
        // the loop would not end.
        if (at == start) {
            ++at;
            continue;
        }
        auto separators = groupedSeparators(token.substr(start, at - start), start, grouping, decimal);
        found.insert(found.end(), separators.begin(), separators.end());
    }
    return found;
}

} // namespace CalculatorHost
