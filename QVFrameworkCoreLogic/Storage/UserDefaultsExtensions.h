#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Files/URL.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "QVFrameworkCoreLogic/Coding/CodableSupport.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The user defaults with keys that are any value with a text description (the key string is that
// description), and encodable values stored as binary property lists.
namespace QVFrameworkCoreLogic {

// A key with a text: a string, or a value with a member `description()` or a free `description(k)`
// beside its type.
template<class K>
concept KeyDescription = std::convertible_to<const K&, std::string_view> || requires(const K& k)
{
    {
        k.description()
        } -> std::convertible_to<std::string>;
} || requires(const K& k)
{
    {
        description(k)
        } -> std::convertible_to<std::string>;
};

template<KeyDescription K> std::string keyDescription(const K& key)
{
    if constexpr (std::convertible_to<const K&, std::string_view>)
        return std::string(std::string_view(key));
    else if constexpr (requires { key.description(); })
        return key.description();
    else
        return description(key);
}

template<KeyDescription K>
std::optional<Foundation::AnyValue> object(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.object(keyDescription(key));
}
template<KeyDescription K> void removeObject(Foundation::UserDefaults& defaults, const K& key)
{
    defaults.removeObject(keyDescription(key));
}
template<KeyDescription K>
std::optional<std::string> string(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.string(keyDescription(key));
}
template<KeyDescription K> std::int64_t integer(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.integer(keyDescription(key));
}
template<KeyDescription K> float float_(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.float_(keyDescription(key));
}
template<KeyDescription K> double double_(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.double_(keyDescription(key));
}
template<KeyDescription K> bool bool_(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.bool_(keyDescription(key));
}
template<KeyDescription K>
std::optional<Foundation::AnyValue::Array> array(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.array(keyDescription(key));
}
template<KeyDescription K>
std::optional<std::vector<std::string>> stringArray(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.stringArray(keyDescription(key));
}
template<KeyDescription K>
std::optional<Foundation::AnyValue::Dictionary> dictionary(
    const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.dictionary(keyDescription(key));
}
template<KeyDescription K>
std::optional<Foundation::Data> data(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.data(keyDescription(key));
}
template<KeyDescription K>
std::optional<Foundation::URL> url(const Foundation::UserDefaults& defaults, const K& key)
{
    return defaults.url(keyDescription(key));
}

// Any value (a string, a list, a dictionary, data, ...); none removes the key.
template<KeyDescription K>
void set(Foundation::UserDefaults& defaults, std::optional<Foundation::AnyValue> value, const K& key)
{
    defaults.set(std::move(value), keyDescription(key));
}
template<KeyDescription K> void set(Foundation::UserDefaults& defaults, const char* value, const K& key)
{
    defaults.set(value, keyDescription(key));
}
template<class Value, KeyDescription K>
requires(std::is_arithmetic_v<Value>) void set(Foundation::UserDefaults& defaults, Value value, const K& key)
{
    defaults.set(value, keyDescription(key));
}
template<KeyDescription K>
void setURL(Foundation::UserDefaults& defaults, const std::optional<Foundation::URL>& url, const K& key)
{
    defaults.setURL(url, keyDescription(key));
}

// Stores the value's binary property list (a primitive wrapped under "v"); when it cannot be encoded,
// nothing is stored and the former value stays (the failure is reported by `encode`).
template<class T> void encode(Foundation::UserDefaults& defaults, const T& value, const std::string& key)
{
    if (auto bytes = encode(value, Foundation::PropertyListEncoder()))
        defaults.set(Foundation::AnyValue(std::move(*bytes)), key);
}

// The value decoded from the key's bytes; none when there are no bytes or they do not decode.
template<class T> std::optional<T> decode(const Foundation::UserDefaults& defaults, const std::string& key)
{
    auto bytes = defaults.data(key);
    if (!bytes)
        return std::nullopt;
    return decode<T>(*bytes, Foundation::PropertyListDecoder());
}

} // namespace QVFrameworkCoreLogic
