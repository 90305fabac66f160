#include "Abacor/Shared/AssertionCoordinator.h"

namespace Orvane {

// The framework's copy of the hook, with a shared coordinator of its own.
template class AssertionCoordinator<AbacorFrameworkModule>;

} // namespace Orvane
