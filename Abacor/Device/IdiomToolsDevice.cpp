/*
 * Instantiates the device facts for the framework module, matching the header's extern template.
 */
#include "Abacor/Device/IdiomToolsDevice.h"

#include "Abacor/Shared/OrvaneLoggers.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceImplementation.h"

template class QVFrameworkCoreLogic::BasicIdiomToolsDevice<Orvane::AbacorFrameworkModule>;
