#pragma once

#include <string_view>

namespace QVFrameworkCoreLogic {

// The last step of the console writer: the print, replaceable in tests.
class OrvaneConsoleLogExecutable {
public:
    virtual ~OrvaneConsoleLogExecutable() = default;
    virtual void log(std::string_view message) = 0;
};

} // namespace QVFrameworkCoreLogic
