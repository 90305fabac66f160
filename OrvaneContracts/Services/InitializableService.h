#pragma once

#include "OrvaneContracts/Services/Service.h"

#include <concepts>

namespace OrvaneContracts {

class ServiceContainer;

// A service that builds itself from the container resolving it. Besides deriving from this marker,
// an initializable instance type has a constructor taking that container (`Impl(ServiceContainer&)`):
// the registration forms that take an instance type instead of a factory build it with that.
class InitializableService : public virtual Service {
protected:
    InitializableService() = default;
};

template<class T>
concept IsInitializableService
    = std::derived_from<T, InitializableService> && std::constructible_from<T, ServiceContainer&>;

} // namespace OrvaneContracts
