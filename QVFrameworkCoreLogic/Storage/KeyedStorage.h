#pragma once

#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "OrvaneContracts/Storage/KeyedStorageService.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreLogic/Storage/KeyedStorageContainer.h"
#include "QVFrameworkCoreLogic/Storage/StorageKey.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Hands out one container over the registered keyed storage. The storage is resolved once, when the
// wrapper is made, with the container's `get`: without a KeyedStorageService registered under the
// default identifier, the program stops.
template<StorageKey Key> class KeyedStorage {
public:
    explicit KeyedStorage(const std::shared_ptr<Services>& services = Services::default_())
        : m_wrappedValue(
            KeyedStorageContainer<Key>::create(services->get<OrvaneContracts::KeyedStorageService>(
                OrvaneContracts::ServiceIdentifier::default_)))
    { }

    const std::shared_ptr<KeyedStorageContainer<Key>>& wrappedValue() const noexcept
    {
        return m_wrappedValue;
    }
    KeyedStorageContainer<Key>* operator->() const noexcept { return m_wrappedValue.get(); }

private:
    const std::shared_ptr<KeyedStorageContainer<Key>> m_wrappedValue;
};

} // namespace QVFrameworkCoreLogic
