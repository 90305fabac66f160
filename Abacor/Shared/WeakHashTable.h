#pragma once

#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"

namespace Abacor {

// Holds no process-wide state: the framework uses the shared type.
using QVFrameworkCoreLogic::WeakHashTable;

} // namespace Abacor
