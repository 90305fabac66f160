#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>

namespace QVFrameworkCoreLogic {

namespace Detail {
template<class K>
concept HasKeyMember = requires(const K& k)
{
    {
        k.key()
        } -> std::convertible_to<std::string>;
};
template<class K>
concept HasKeyFunction = requires(const K& k)
{
    {
        key(k)
        } -> std::convertible_to<std::string>;
};
} // namespace Detail

// A typed storage key: an equality-comparable value that yields the key string under which its values
// are stored, through a member `key()` or, for enumerations, a free `key(k)` found beside the type.
// Host apps conform their own key types; the modules declare none.
template<class K>
concept StorageKey = std::equality_comparable<K> &&(Detail::HasKeyMember<K> || Detail::HasKeyFunction<K>);

// The key string of a storage key.
template<StorageKey K> std::string storageKeyString(const K& k)
{
    if constexpr (Detail::HasKeyMember<K>)
        return k.key();
    else
        return key(k);
}

// Hashes a storage key by its key string only, so keys of different types with the same string hash
// alike. Equality stays the key type's own.
template<StorageKey K> struct StorageKeyHash {
    std::size_t operator()(const K& k) const { return std::hash<std::string>()(storageKeyString(k)); }
};

} // namespace QVFrameworkCoreLogic
