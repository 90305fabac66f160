#pragma once

#include <string_view>

namespace QVFrameworkCoreLogic {

// Prints one line to standard output (the text, then a newline) in a single write, so lines from
// several threads never interleave, and flushes it.
void printLine(std::string_view text);

} // namespace QVFrameworkCoreLogic
