#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitorDelegate.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Tells its delegates (held weakly) of connection changes.
class ConnectivityMonitorService : public virtual OrvaneContracts::Service {
public:
    virtual void addDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate) = 0;
    virtual void removeDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate) = 0;
};

} // namespace QVFrameworkCoreLogic
