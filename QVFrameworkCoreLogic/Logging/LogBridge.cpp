#include "QVFrameworkCoreLogic/Logging/LogBridgeImplementation.h"

namespace QVFrameworkCoreLogic {

// Not registered under its run-time name "QVFrameworkCoreLogic.LogBridge": the four levels are
// class operations of a class without state, and the run-time registry (Foundation::RuntimeClass)
// only makes instances with a parameterless constructor; it reaches no class operation, so an
// instance found by that name would offer nothing. Code that logs calls LogBridge::debug, info,
// warning and error by name.
template class BasicLogBridge<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
