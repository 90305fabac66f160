#pragma once

#include <string>
#include <string_view>

namespace CalculatorHost {

// Input echoed back (an unknown key, a text): control characters and bytes that are no UTF-8 are
// written as escapes (\x1b, \t, \u0085, \xff), and a backslash as \\, so that nothing typed or
// passed in can move the cursor, change colours or clear the user's terminal.
std::string escapedForTerminal(std::string_view text);

} // namespace CalculatorHost
