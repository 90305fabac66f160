#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Security/Status.h"
#include "QVFrameworkCoreLogic/Keychain/KeychainAccess.h"
#include "QVFrameworkCoreLogic/Keychain/KeychainAccessGroupDetail.h"
#include "QVFrameworkCoreLogic/Keychain/KeychainValueCoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// Small typed values kept in the keychain, one item per key, in the app's own items or in a shared
// access group (a detail; null for none). A failed write leaves what was there, a failed read gives
// none, a failed removal leaves the item. Writes and removals give the keychain's status, so that a
// write the keychain refused (a store that cannot be opened, say) is never taken for done; a caller
// that has no use for it may ignore it.
//
// The setters are named after their type so that no argument converts silently into another
// overload (a text literal into the Boolean one, a double into the float one).
class KeychainStorable {
public:
    using Detail = std::shared_ptr<KeychainAccessGroupDetail>;

    virtual ~KeychainStorable() = default;

    // None removes the item.
    virtual Security::OSStatus setString(const std::optional<std::string>& value, const std::string& key,
        KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setInt(
        std::int64_t value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setUInt(
        std::uint64_t value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setFloat(
        float value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setDouble(
        double value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setBool(
        bool value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
        = 0;
    virtual Security::OSStatus setDate(Foundation::Date value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail)
        = 0;
    // The bytes themselves, unwrapped.
    virtual Security::OSStatus setData(const Foundation::Data& value, const std::string& key,
        KeychainAccess access, const Detail& accessGroupDetail)
        = 0;

    // The text of an item written as text, or of an item holding plain UTF-8 bytes.
    virtual std::optional<std::string> string(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<std::int64_t> int_(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<std::uint64_t> uint(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<float> float_(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<double> double_(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<bool> bool_(const std::string& key, const Detail& accessGroupDetail) = 0;
    virtual std::optional<Foundation::Date> date(const std::string& key, const Detail& accessGroupDetail) = 0;
    // The item's bytes as stored.
    virtual std::optional<Foundation::Data> data(const std::string& key, const Detail& accessGroupDetail) = 0;

    // Any encodable value, as a binary property list (primitives wrapped as {"v": value}); none
    // removes the item. An encoding failure reaches the assertion hook, writes nothing and gives
    // errSecParam.
    template<class T>
    Security::OSStatus encode(const std::optional<T>& value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail)
    {
        if (!value)
            return remove(key, accessGroupDetail);
        if (auto encoded = encodeKeychainValue(*value))
            return setData(*encoded, key, access, accessGroupDetail);
        return Security::errSecParam;
    }
    // The value of an item written by encode; none when there is no item or it does not decode.
    template<class T> std::optional<T> decode(const std::string& key, const Detail& accessGroupDetail)
    {
        auto stored = data(key, accessGroupDetail);
        if (!stored)
            return std::nullopt;
        return decodeKeychainValue<T>(*stored);
    }

    // errSecSuccess, or errSecItemNotFound when there was no item: the item is gone either way.
    virtual Security::OSStatus remove(const std::string& key, const Detail& accessGroupDetail) = 0;
};

} // namespace QVFrameworkCoreLogic
