/*
 * Registers a run-time name whose factory goes through create(), the class's only public way to an
 * instance.
 */
#include "QVFrameworkCoreLogic/Dates/LegacyTimeInterval.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVFrameworkCoreLogic.LegacyTimeInterval", [] { return LegacyTimeInterval::create(); });

} // namespace

std::shared_ptr<LegacyTimeInterval> LegacyTimeInterval::create()
{
    // std::make_shared could not reach the private constructor; this member can.
    return std::shared_ptr<LegacyTimeInterval>(new LegacyTimeInterval);
}

} // namespace QVFrameworkCoreLogic
