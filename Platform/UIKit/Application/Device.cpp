/*
 * Creates the process's one Device on first use.
 */
#include "Platform/UIKit/Application/Device.h"

namespace UIKit {

const std::shared_ptr<Device>& Device::current()
{
    // std::make_shared could not reach the private constructor.
    static const std::shared_ptr<Device> device(new Device);
    return device;
}

} // namespace UIKit
