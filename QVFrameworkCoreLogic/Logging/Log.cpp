/*
 * Instantiates the log for the module tag that Log.h declares extern.
 */
#include "QVFrameworkCoreLogic/Logging/LogImplementation.h"

namespace QVFrameworkCoreLogic {

template class BasicLog<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
