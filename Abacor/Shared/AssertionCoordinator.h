#pragma once

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"

namespace Orvane {
extern template class AssertionCoordinator<AbacorFrameworkModule>;
} // namespace Orvane

namespace Abacor {

// The framework's own assertion hook. It offers only its shared coordinator, whose strategy is a
// DefaultAssertionStrategy that nothing outside can reach: assertions raised inside the framework
// do nothing, whatever strategy a host installs on the shared frameworks' coordinator.
using AssertionCoordinator = Orvane::AssertionCoordinator<Orvane::AbacorFrameworkModule>;
using AssertionStrategy = OrvaneContracts::AssertionStrategy;
using DefaultAssertionStrategy = OrvaneContracts::DefaultAssertionStrategy;

} // namespace Abacor
