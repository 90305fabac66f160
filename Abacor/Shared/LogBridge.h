#pragma once

#include "QVFrameworkCoreLogic/Logging/LogBridge.h"

// The framework's bridge: the engine classes log through it into Abacor::Log::default_().
extern template class QVFrameworkCoreLogic::BasicLogBridge<Orvane::AbacorFrameworkModule>;

namespace Abacor {

using LogBridge = QVFrameworkCoreLogic::BasicLogBridge<Orvane::AbacorFrameworkModule>;

} // namespace Abacor
