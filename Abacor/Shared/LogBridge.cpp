#include "Abacor/Shared/LogBridge.h"

#include "Abacor/Shared/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogBridgeImplementation.h"

// Not registered under its run-time name "Abacor.LogBridge", for the reason the shared frameworks'
// copy gives (QVFrameworkCoreLogic/Logging/LogBridge.cpp): the registry makes instances, and this
// class is only its class operations.
template class QVFrameworkCoreLogic::BasicLogBridge<Orvane::AbacorFrameworkModule>;
