#pragma once

#include "QVFrameworkCoreLogic/Connectivity/ConnectionType.h"

namespace QVFrameworkCoreLogic {

// Hears of connection changes, on the main thread. Every message is optional: one a delegate does
// not override does nothing.
class ConnectivityMonitorDelegate {
public:
    virtual ~ConnectivityMonitorDelegate() = default;

    // The connection type changed from `oldType` to `newType`.
    virtual void connectivityWithChangedTo(ConnectionType newType, ConnectionType oldType)
    {
        static_cast<void>(newType);
        static_cast<void>(oldType);
    }
    virtual void connectivityWentOffline() { }
    virtual void connectivityWentOnline() { }
};

} // namespace QVFrameworkCoreLogic
