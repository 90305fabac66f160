#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectionType.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityState.h"

namespace QVFrameworkCoreLogic {

// Whether the device can reach the network, and through what kind of link.
class ConnectivityService : public virtual OrvaneContracts::Service {
public:
    virtual ConnectionType type() const = 0;
    virtual ConnectivityState state() const = 0;
    virtual bool isOnline() const = 0;
    virtual bool isOffline() const = 0;
};

} // namespace QVFrameworkCoreLogic
