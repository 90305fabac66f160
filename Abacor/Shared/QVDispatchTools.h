#pragma once

#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"

namespace Abacor {

// The framework's name for the dispatch tools, which hold no process-wide state.
using QVDispatchTools = QVFrameworkCoreLogic::DispatchTools;

} // namespace Abacor
