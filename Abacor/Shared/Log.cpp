/*
 * Instantiates the framework's log in one place, matching the header's extern declaration.
 */
#include "Abacor/Shared/Log.h"

#include "QVFrameworkCoreLogic/Logging/LogImplementation.h"

template class QVFrameworkCoreLogic::BasicLog<Orvane::AbacorFrameworkModule>;
