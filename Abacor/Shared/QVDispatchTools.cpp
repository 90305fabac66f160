#include "Abacor/Shared/QVDispatchTools.h"

#include "Abacor/Shared/QVCancelledFlag.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace Abacor {

namespace {

// The framework's copies answer to the same run-time names as the shared frameworks' (the classes
// are one), so a host that loads only the framework finds them too.
const Foundation::RuntimeClassRegistration s_dispatchToolsClass(
    "QVDispatchTools", [] { return QVDispatchTools::create(); });
const Foundation::RuntimeClassRegistration s_cancelledFlagClass(
    "QVCancelledFlag", [] { return QVCancelledFlag::create(); });

} // namespace

} // namespace Abacor
