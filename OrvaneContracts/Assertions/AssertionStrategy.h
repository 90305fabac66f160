#pragma once

#include "OrvaneContracts/Assertions/StaticString.h"

#include <cstdint>
#include <string_view>

namespace OrvaneContracts {

// What an assertion does. Callers pass their source position as the module folder, a slash and the
// file name ("QVFrameworkCoreLogic/NonFatalException+Global"), with the line.
class AssertionStrategy {
public:
    virtual ~AssertionStrategy() = default;

    virtual void strategiseAssertionFailure(std::string_view message, StaticString file, std::uint64_t line)
        = 0;
    virtual void strategiseAssert(
        bool condition, std::string_view message, StaticString file, std::uint64_t line)
        = 0;

protected:
    AssertionStrategy() = default;
};

} // namespace OrvaneContracts
