#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneConsoleLogExecutable.h"

namespace QVFrameworkCoreLogic {

// Prints the text to standard output followed by one newline, as one write.
class DefaultOrvaneConsoleLogExecutor final : public OrvaneConsoleLogExecutable {
public:
    void log(std::string_view message) override;
};

} // namespace QVFrameworkCoreLogic
