/*
 * Registers the flag class by name with a factory that goes through create(), because the
 * protected constructor is out of reach of std::make_shared.
 */
#include "QVFrameworkCoreLogic/Dispatch/QVCancelledFlag.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_qvCancelledFlagRuntimeClass(
    "QVCancelledFlag", [] { return QVCancelledFlag::create(); });

} // namespace

std::shared_ptr<QVCancelledFlag> QVCancelledFlag::create()
{
    return std::shared_ptr<QVCancelledFlag>(new QVCancelledFlag);
}

} // namespace QVFrameworkCoreLogic
