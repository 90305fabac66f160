/*
 * Gives the header's extern template declaration its one definition here.
 */
#include "Abacor/Shared/OrvaneLoggers.h"

#include "QVFrameworkCoreLogic/Logging/OrvaneLoggersImplementation.h"

template class QVFrameworkCoreLogic::BasicOrvaneLoggers<Orvane::AbacorFrameworkModule>;
