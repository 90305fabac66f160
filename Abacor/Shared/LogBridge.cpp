#include "Abacor/Shared/LogBridge.h"

#include "Abacor/Shared/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogBridgeImplementation.h"

template class QVFrameworkCoreLogic::BasicLogBridge<Orvane::AbacorFrameworkModule>;
