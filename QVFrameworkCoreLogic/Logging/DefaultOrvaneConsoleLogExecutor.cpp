/*
 * Hands each message unchanged to printLine, which adds the newline; no state is kept here.
 */
#include "QVFrameworkCoreLogic/Logging/DefaultOrvaneConsoleLogExecutor.h"

#include "QVFrameworkCoreLogic/Logging/ConsolePrint.h"

namespace QVFrameworkCoreLogic {

void DefaultOrvaneConsoleLogExecutor::log(std::string_view message)
{
    printLine(message);
}

} // namespace QVFrameworkCoreLogic
