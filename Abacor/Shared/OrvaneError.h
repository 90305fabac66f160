#pragma once

// The framework's copy of the self-explaining error contract. It keeps no state, so the framework
// uses the shared one under its own namespace.

#include "QVFrameworkCoreLogic/Errors/OrvaneError.h"

namespace Abacor {

using OrvaneError = QVFrameworkCoreLogic::OrvaneError;

} // namespace Abacor
