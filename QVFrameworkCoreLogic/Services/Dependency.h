#pragma once

#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// A service resolved when its owner is built: `get<T>` on the given Services (override container
// first), so a missing service stops the program with "Fatal error" and the failure's description.
template<class T> class Dependency {
public:
    explicit Dependency(
        OrvaneContracts::ServiceIdentifier::KeyPath keyPath = OrvaneContracts::ServiceIdentifier::default_,
        const std::shared_ptr<Services>& services = Services::default_())
        : m_keyPath(keyPath)
        , m_wrappedValue(services->get<T>(keyPath))
    { }

    OrvaneContracts::ServiceIdentifier::KeyPath keyPath() const noexcept { return m_keyPath; }
    const std::shared_ptr<T>& wrappedValue() const noexcept { return m_wrappedValue; }
    T* operator->() const noexcept { return m_wrappedValue.get(); }
    T& operator*() const noexcept { return *m_wrappedValue; }

private:
    OrvaneContracts::ServiceIdentifier::KeyPath m_keyPath;
    std::shared_ptr<T> m_wrappedValue;
};

} // namespace QVFrameworkCoreLogic
