#pragma once

// Dictionary lookups that answer nothing instead of failing, a checked store, and a query-string
// builder. Dictionaries are the standard associative containers (std::map, std::unordered_map, ...).
// An absent key is an empty optional or pointer; an absent object likewise (Detail::Nullable).

#include "QVFrameworkCoreLogic/Extensions/ExtensionSupport.h"
#include "QVFrameworkCoreLogic/Extensions/StringExtensions.h"

#include <charconv>
#include <concepts>
#include <string>
#include <type_traits>

namespace QVFrameworkCoreLogic {

namespace Detail {
template<class M>
concept Dictionary = requires(const M& dictionary, const typename M::key_type& key)
{
    typename M::mapped_type;
    dictionary.find(key);
    dictionary.end();
};

// The key itself, out of an optional that holds one.
template<class K> const auto& present(const K& key)
{
    if constexpr (IsOptional<K>::value)
        return *key;
    else
        return key;
}

// A key's textual description in a query: text as it is, numbers in their shortest decimal form.
template<class K> std::string keyDescription(const K& key)
{
    if constexpr (std::is_same_v<K, bool>) {
        return key ? "1" : "0";
    } else if constexpr (std::is_arithmetic_v<K>) {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, key);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    } else {
        auto text = textValue(key);
        return text ? std::string(*text) : std::string();
    }
}
} // namespace Detail

// qvObjectForKey: nothing for an absent key or a key without a value; otherwise the stored value as
// stored (a stored null JSON value comes back as that value, not as nothing).
template<Detail::Dictionary M, class K>
Detail::Absentable<typename M::mapped_type> objectForKey(const M& dictionary, const K& key)
{
    if (Detail::isAbsent(key))
        return {};
    auto found = dictionary.find(Detail::present(key));
    if (found == dictionary.end())
        return {};
    return found->second;
}

// qvObjectForKey:defaultValue: nothing for an absent key (the default is not used then); the default
// for a key without a value; otherwise the stored value.
template<Detail::Dictionary M, class K>
Detail::Absentable<typename M::mapped_type> objectForKey(
    const M& dictionary, const K& key, const typename M::mapped_type& defaultValue)
{
    if (Detail::isAbsent(key))
        return {};
    auto found = dictionary.find(Detail::present(key));
    if (found == dictionary.end())
        return defaultValue;
    return found->second;
}

// qvSetObject:forKey: stores the object under the key; does nothing when either is absent. (Every C++
// key can be copied, so the platform's refusal of keys that cannot be copied has no counterpart here.)
template<Detail::Dictionary M, class O, class K>
void setObjectFor(M& dictionary, const O& object, const K& key)
{
    if (Detail::isAbsent(object) || Detail::isAbsent(key))
        return;
    if constexpr (Detail::IsOptional<O>::value && !Detail::IsOptional<typename M::mapped_type>::value)
        dictionary.insert_or_assign(typename M::key_type(Detail::present(key)), *object);
    else
        dictionary.insert_or_assign(typename M::key_type(Detail::present(key)), object);
}

// qvHttpQueryArgumentsString: the text-valued entries, in the dictionary's own order, as
// "?key=value&key=value": values form-encoded (urlEncode), keys as given. Entries whose value is not
// text are skipped; without any, the result is empty.
template<Detail::Dictionary M> std::string httpQueryArgumentsString(const M& dictionary)
{
    std::string query;
    for (const auto& [key, value] : dictionary) {
        auto text = Detail::textValue(value);
        if (!text)
            continue;
        query += query.empty() ? '?' : '&';
        query += Detail::keyDescription(key);
        query += '=';
        query += *urlEncode(*text);
    }
    return query;
}

} // namespace QVFrameworkCoreLogic
