#pragma once

#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigError.h"
#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigKey.h"
#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceCore.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Swift/TypeName.h"

#include <any>
#include <functional>
#include <optional>
#include <string>

namespace OrvaneContracts {

// Reads remote values through typed keys. No implementation exists yet; only the typed lookup and
// its safe form are settled.
class KeyedRemoteConfigService : public virtual RemoteConfigServiceCore {
public:
    // Turns a value's JSON bytes into the key's type, boxed; throws the decoder's error.
    using ValueDecoder = std::function<std::any(const Foundation::Data&)>;

    ~KeyedRemoteConfigService() override = default;

    // The typed lookup: the value of `key` as a T. Throws KeyedRemoteConfigError and nothing else.
    template<class T> T value(const KeyedRemoteConfigKey<T>& key)
    {
        ValueDecoder decode = [&key](const Foundation::Data& bytes) {
            Foundation::JSONDecoder decoder;
            decoder.dateDecodingStrategy = key.dateDecodingStrategy();
            decoder.keyDecodingStrategy = key.keyDecodingStrategy();
            return std::any(decoder.decode<T>(bytes));
        };
        std::string typeName = Swift::typeName<T>();
        std::any value = typedValue(key, decode, typeName);
        // An implementation that hands back another type than the key's is a decoding failure of
        // that key, never an escaping cast error.
        if (auto* typed = std::any_cast<T>(&value))
            return std::move(*typed);
        throw KeyedRemoteConfigError::decodingFailed(
            key.key(), std::move(typeName), std::make_exception_ptr(std::bad_any_cast()));
    }

    // The typed lookup's value, or none when it fails (the error is dropped).
    template<class T> std::optional<T> safeValue(const KeyedRemoteConfigKey<T>& key)
    {
        try {
            return value(key);
        } catch (const KeyedRemoteConfigError&) {
            return std::nullopt;
        }
    }

protected:
    KeyedRemoteConfigService() = default;

    // What an implementation supplies for the typed lookup: the value of `key` decoded with `decode`
    // (a missing value is KeyedRemoteConfigError::missingValue, a decoding failure
    // KeyedRemoteConfigError::decodingFailed with `typeName` and the decoder's error).
    virtual std::any typedValue(
        const KeyedRemoteConfigKeyBase& key, const ValueDecoder& decode, const std::string& typeName)
        = 0;
};

} // namespace OrvaneContracts
