#pragma once

// Definitions of BasicOrvaneLoggers, included only where a module's copy is instantiated.

#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

namespace QVFrameworkCoreLogic {

template<class Module> const std::shared_ptr<OrvaneCoreLogicLogger>& BasicOrvaneLoggers<Module>::CL()
{
    // Lives for the process: never destroyed, so logging during exit stays safe.
    static const auto* logger = new std::shared_ptr<OrvaneCoreLogicLogger>(
        OrvaneCoreLogicLogger::create(OrvaneOSLogWriter::create("com.orvanelabs.corelogic",
                                          std::make_shared<OrvaneCoreLogicOSLogExecutor>()),
            OrvaneLogLevel::error, true));
    return *logger;
}

} // namespace QVFrameworkCoreLogic
