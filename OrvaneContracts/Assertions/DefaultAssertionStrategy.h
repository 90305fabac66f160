#pragma once

#include "OrvaneContracts/Assertions/AssertionStrategy.h"

namespace OrvaneContracts {

// The strategy in force until a host installs its own: assertions never stop the program.
class DefaultAssertionStrategy : public AssertionStrategy {
public:
    DefaultAssertionStrategy() = default;

    void strategiseAssertionFailure(std::string_view, StaticString, std::uint64_t) override { }
    void strategiseAssert(bool, std::string_view, StaticString, std::uint64_t) override { }
};

} // namespace OrvaneContracts
