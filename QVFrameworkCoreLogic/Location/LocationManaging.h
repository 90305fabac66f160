#pragma once

#include "Platform/CoreLocation/LocationManager.h"

namespace QVFrameworkCoreLogic {

// What the location controller needs of a location manager: the manager's own interface, so that the
// system's manager conforms as it is and any other implementation of it can stand in.
using LocationManaging = CoreLocation::LocationManager;

} // namespace QVFrameworkCoreLogic
