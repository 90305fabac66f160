/*
 * Compiles the device facts for the shared frameworks' module, taking the member definitions from
 * the implementation header.
 */
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceImplementation.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsDeviceRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsDevice", [] { return IdiomToolsDevice::create(); });

} // namespace

// Matches the header's extern template declaration, which stops including files from instantiating
// these members themselves.
template class BasicIdiomToolsDevice<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
