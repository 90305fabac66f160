#include "OrvaneContracts/Assertions/AssertionCoordinator.h"

namespace Orvane {

// The shared frameworks' own hook, with its own shared coordinator.
template class AssertionCoordinator<SharedFrameworksModule>;

} // namespace Orvane
