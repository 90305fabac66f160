#pragma once

#include "QVFrameworkCoreLogic/Dispatch/QVCancelledFlag.h"

namespace Abacor {

// Holds no process-wide state: the framework uses the shared type.
using QVFrameworkCoreLogic::QVCancelledFlag;

} // namespace Abacor
