#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace CalculatorHost {

// Input echoed back (an unknown key, a text): control characters and bytes that are no UTF-8 are
// written as escapes (\x1b, \t, \u0085, \xff), and a backslash as \\, so that nothing typed or
// passed in can move the cursor, change colours or clear the user's terminal.
std::string escapedForTerminal(std::string_view text);
// The same for at most `characters` characters of the text (a byte that is no UTF-8 counts as
// one), followed by "..." when the text is longer: a message quotes a pasted megabyte as a line.
std::string escapedForTerminal(std::string_view text, std::size_t characters);

// How much of a text a message quotes.
inline constexpr std::size_t quotedCharacters = 60;

} // namespace CalculatorHost
