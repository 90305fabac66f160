#pragma once

#include <array>
#include <string_view>

namespace Abacor::NumberWords {

// The English words of a compound number below a hundred: a tens word, then a units word
// ("twenty five", "twenty-five"). Lower case.
inline constexpr std::array<std::string_view, 8> tens
    = { "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety" };
inline constexpr std::array<std::string_view, 9> units
    = { "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };

} // namespace Abacor::NumberWords
