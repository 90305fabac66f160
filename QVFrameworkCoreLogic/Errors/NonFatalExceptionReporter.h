#pragma once

#include "OrvaneContracts/Services/Service.h"

namespace QVFrameworkCoreLogic {

class NonFatalException;

// Receives the recoverable failures of the shared modules. The host app implements and registers it
// under the default identifier; when none is registered, reports reach only the assertion hook.
class NonFatalExceptionReporter : public virtual OrvaneContracts::Service {
public:
    // Has no way to report its own failure: it should not throw (what it throws is dropped).
    virtual void report(const NonFatalException& exception) = 0;

protected:
    NonFatalExceptionReporter() = default;
};

} // namespace QVFrameworkCoreLogic
