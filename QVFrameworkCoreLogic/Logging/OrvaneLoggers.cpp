/*
 * Instantiates the logger accessor for the shared frameworks module in one place.
 */
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggersImplementation.h"

namespace QVFrameworkCoreLogic {

template class BasicOrvaneLoggers<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
