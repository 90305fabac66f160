#pragma once

#include "Platform/Foundation/Coding/JSONDecoder.h"

#include <memory>
#include <mutex>
#include <string>

namespace OrvaneContracts {

// What every typed key has, whatever its value type: the key string and the decoding strategies.
class KeyedRemoteConfigKeyBase : public std::enable_shared_from_this<KeyedRemoteConfigKeyBase> {
public:
    using DateDecodingStrategy = Foundation::JSONDecoder::DateDecodingStrategy;
    using KeyDecodingStrategy = Foundation::JSONDecoder::KeyDecodingStrategy;

    virtual ~KeyedRemoteConfigKeyBase() = default;
    KeyedRemoteConfigKeyBase(const KeyedRemoteConfigKeyBase&) = delete;
    KeyedRemoteConfigKeyBase& operator=(const KeyedRemoteConfigKeyBase&) = delete;

    const std::string& key() const noexcept { return m_key; }
    DateDecodingStrategy dateDecodingStrategy() const
    {
        std::lock_guard lock(m_mutex);
        return m_dateDecodingStrategy;
    }
    KeyDecodingStrategy keyDecodingStrategy() const
    {
        std::lock_guard lock(m_mutex);
        return m_keyDecodingStrategy;
    }

protected:
    explicit KeyedRemoteConfigKeyBase(std::string key)
        : m_key(std::move(key))
    { }
    void assign(DateDecodingStrategy strategy)
    {
        std::lock_guard lock(m_mutex);
        m_dateDecodingStrategy = std::move(strategy);
    }
    void assign(KeyDecodingStrategy strategy)
    {
        std::lock_guard lock(m_mutex);
        m_keyDecodingStrategy = std::move(strategy);
    }

    mutable std::mutex m_mutex;

private:
    const std::string m_key;
    DateDecodingStrategy m_dateDecodingStrategy = DateDecodingStrategy::deferredToDate();
    KeyDecodingStrategy m_keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys();
};

// A typed remote-config key: the string key of a value of type T (decodable), with the JSON decoding
// strategies to read it with. The setters return the same key object, so calls chain.
template<class T> class KeyedRemoteConfigKey : public KeyedRemoteConfigKeyBase {
public:
    using Value = T;

    static std::shared_ptr<KeyedRemoteConfigKey> create(std::string key)
    {
        return std::shared_ptr<KeyedRemoteConfigKey>(new KeyedRemoteConfigKey(std::move(key)));
    }

    std::shared_ptr<KeyedRemoteConfigKey> setDateDecodingStrategy(DateDecodingStrategy strategy)
    {
        assign(std::move(strategy));
        return self();
    }
    std::shared_ptr<KeyedRemoteConfigKey> setKeyDecodingStrategy(KeyDecodingStrategy strategy)
    {
        assign(std::move(strategy));
        return self();
    }

protected:
    explicit KeyedRemoteConfigKey(std::string key)
        : KeyedRemoteConfigKeyBase(std::move(key))
    { }
    std::shared_ptr<KeyedRemoteConfigKey> self()
    {
        return std::static_pointer_cast<KeyedRemoteConfigKey>(shared_from_this());
    }
};

} // namespace OrvaneContracts
