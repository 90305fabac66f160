#pragma once

#include "OrvaneContracts/ModuleTags.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicLogCategory.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogger.h"

#include <memory>

namespace QVFrameworkCoreLogic {

using OrvaneCoreLogicLogger = OrvaneLogger<OrvaneCoreLogicLogCategory>;

// The core-logic logger of one module's copy (see Orvane module tags), read-only: the default of an
// OrvaneLoggerSlot, made once, on first use, from any thread, writing to the unified log under
// "com.orvanelabs.corelogic" with level error, enabled.
template<class Module> class BasicOrvaneLoggers {
public:
    BasicOrvaneLoggers() = delete;
    static const std::shared_ptr<OrvaneCoreLogicLogger>& CL();
};

extern template class BasicOrvaneLoggers<Orvane::SharedFrameworksModule>;

// One logger per module. Other modules add theirs to this namespace (CU, OE).
namespace OrvaneLoggers {

inline const std::shared_ptr<OrvaneCoreLogicLogger>& CL()
{
    return BasicOrvaneLoggers<Orvane::SharedFrameworksModule>::CL();
}

} // namespace OrvaneLoggers

} // namespace QVFrameworkCoreLogic
