#pragma once

#include "Abacor/Device/IdiomToolsAccess.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsWindow.h"

// The framework's copy of the window facts: the framework's `Application` service and the main
// screen, read on the caller's thread without any thread check.
extern template class QVFrameworkCoreLogic::BasicIdiomToolsWindow<Orvane::AbacorFrameworkModule>;

namespace Abacor {

using IdiomToolsWindow = QVFrameworkCoreLogic::BasicIdiomToolsWindow<Orvane::AbacorFrameworkModule>;

} // namespace Abacor
