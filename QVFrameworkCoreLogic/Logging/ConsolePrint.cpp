/*
 * Joins the text and its newline in one buffer first, so that a single fwrite call carries both.
 */
#include "QVFrameworkCoreLogic/Logging/ConsolePrint.h"

#include <cstdio>
#include <string>

namespace QVFrameworkCoreLogic {

void printLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace QVFrameworkCoreLogic
