#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace CalculatorHost {

// Where a run of keys holds a number written as the display writes it, with the locale's grouping
// separator between groups of three digits ("1,000" and "12,345.6" in en_US, "1.000,5" in de_DE):
// the byte offsets of those grouping separators, which are no keys. A number written any other way
// ("1,5", "12,34") keeps every character a key, as the keyboard maps it (both "." and "," are the
// decimal separator there). `grouping` and `decimal` are the display's separators; a number is a
// run of digits and separators, and it is grouped when it reads d{1,3}(Gddd)+ followed by nothing
// or by the decimal separator and digits.
std::vector<std::size_t> groupingSeparatorsIn(
    std::string_view token, std::string_view grouping, std::string_view decimal);

} // namespace CalculatorHost
