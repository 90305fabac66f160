#pragma once

// Definitions of BasicOrvaneLoggers, included only where a module's copy is instantiated.

#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerSlot.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

namespace QVFrameworkCoreLogic {

template<class Module> const std::shared_ptr<OrvaneCoreLogicLogger>& BasicOrvaneLoggers<Module>::CL()
{
    static const auto* slot = new OrvaneLoggerSlot<OrvaneCoreLogicLogger>(
        "com.orvanelabs.corelogic", std::make_shared<OrvaneCoreLogicOSLogExecutor>());
    return slot->defaultLogger();
}

} // namespace QVFrameworkCoreLogic
