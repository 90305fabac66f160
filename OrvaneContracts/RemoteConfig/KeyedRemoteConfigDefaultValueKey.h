#pragma once

#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigKey.h"
#include "Platform/Dispatch/Queue.h"

#include <concepts>
#include <optional>
#include <type_traits>

namespace OrvaneContracts {

// A typed key with a default value. Made only with a default.
template<class T> class KeyedRemoteConfigDefaultValueKey : public KeyedRemoteConfigKey<T> {
public:
    using DateDecodingStrategy = KeyedRemoteConfigKeyBase::DateDecodingStrategy;
    using KeyDecodingStrategy = KeyedRemoteConfigKeyBase::KeyDecodingStrategy;

    static std::shared_ptr<KeyedRemoteConfigDefaultValueKey> create(std::string key, T defaultValue)
    {
        return std::shared_ptr<KeyedRemoteConfigDefaultValueKey>(
            new KeyedRemoteConfigDefaultValueKey(std::move(key), std::move(defaultValue)));
    }

    T defaultValue() const
    {
        std::lock_guard lock(this->m_mutex);
        return m_defaultValue;
    }

    std::shared_ptr<KeyedRemoteConfigDefaultValueKey> setDefaultValue(T value)
    {
        std::lock_guard lock(this->m_mutex);
        m_defaultValue = std::move(value);
        return self();
    }

    // Returns at once; a background task calls `provider` (which may block) and, when it gives a value,
    // makes that the default. When it gives none, or throws, the default stays. The task keeps the
    // key alive.
    template<class Provider>
    requires std::is_invocable_r_v<std::optional<T>, Provider&>
        std::shared_ptr<KeyedRemoteConfigDefaultValueKey> setDefaultValue(Provider provider)
    {
        auto key = self();
        Dispatch::Queue::global()->async([key, provider = std::move(provider)]() mutable {
            std::optional<T> value;
            try {
                value = provider();
                // Boundary: the top of a queue block, where a provider that fails in any way gives nothing.
            } catch (...) {
                value.reset();
            }
            if (value)
                key->setDefaultValue(std::move(*value));
        });
        return key;
    }

    std::shared_ptr<KeyedRemoteConfigDefaultValueKey> setDateDecodingStrategy(DateDecodingStrategy strategy)
    {
        KeyedRemoteConfigKey<T>::setDateDecodingStrategy(std::move(strategy));
        return self();
    }
    std::shared_ptr<KeyedRemoteConfigDefaultValueKey> setKeyDecodingStrategy(KeyDecodingStrategy strategy)
    {
        KeyedRemoteConfigKey<T>::setKeyDecodingStrategy(std::move(strategy));
        return self();
    }

private:
    KeyedRemoteConfigDefaultValueKey(std::string key, T defaultValue)
        : KeyedRemoteConfigKey<T>(std::move(key))
        , m_defaultValue(std::move(defaultValue))
    { }
    std::shared_ptr<KeyedRemoteConfigDefaultValueKey> self()
    {
        return std::static_pointer_cast<KeyedRemoteConfigDefaultValueKey>(this->shared_from_this());
    }

    T m_defaultValue;
};

} // namespace OrvaneContracts
