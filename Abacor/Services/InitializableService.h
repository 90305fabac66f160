#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Service.h"

#include <concepts>

namespace Abacor {

// A service that can be made without arguments. Nothing in the framework adopts it.
class ABACOR_EXPORT InitializableService : public virtual Service {
protected:
    InitializableService() = default;
};

template<class T>
concept IsInitializableService = std::derived_from<T, InitializableService> && std::default_initializable<T>;

} // namespace Abacor
