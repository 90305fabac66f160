#pragma once

#include "Abacor/Device/IdiomToolsAccess.h"
#include "Abacor/Device/IdiomToolsTypes.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

// The framework's copy of the device facts: the same tables, but every read goes straight to the
// platform objects on the caller's thread; unknown sizes go to the framework's core-logic logger.
extern template class QVFrameworkCoreLogic::BasicIdiomToolsDevice<Orvane::AbacorFrameworkModule>;

namespace Abacor {

using IdiomToolsDevice = QVFrameworkCoreLogic::BasicIdiomToolsDevice<Orvane::AbacorFrameworkModule>;

} // namespace Abacor
