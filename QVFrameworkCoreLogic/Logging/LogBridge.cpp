#include "QVFrameworkCoreLogic/Logging/LogBridgeImplementation.h"

namespace QVFrameworkCoreLogic {

template class BasicLogBridge<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
