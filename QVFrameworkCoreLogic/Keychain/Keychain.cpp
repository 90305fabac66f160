/*
 * Stores typed values as keychain items and reads them back through an ItemStore. The setters
 * encode their value and meet in write, which adds the item or updates the one already there; the
 * typed readers go through data and then decode the bytes. Reads, writes and removals all address
 * their item through query, so the same key and detail lead to the same item. Store failures are
 * logged where the store is called, and callers get only a status or an empty optional.
 */
#include "QVFrameworkCoreLogic/Keychain/Keychain.h"

#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "QVFrameworkCoreLogic/Logging/CoreLogicLog.h"

#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

// Pairs the class name with a factory that makes a keychain for the main bundle.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVFrameworkCoreLogic.Keychain", [] { return Keychain::create(); });

// Statuses only: a key or a value never reaches the log.
void logStatus(const char* operation, Security::OSStatus status)
{
    CoreLogicLog::error(Keychain::logCategory,
        std::string("Keychain: ") + operation + " failed with status " + std::to_string(status));
}

} // namespace

std::shared_ptr<Keychain> Keychain::create()
{
    auto bundle = Foundation::Bundle::main();
    // A missing bundle and an empty identifier both end in the fallback name. The name chosen
    // becomes the service of items written without a detail, so a different one no longer finds
    // them.
    std::string identifier = bundle ? bundle->bundleIdentifier() : std::string();
    return create(identifier.empty() ? std::string(unknownAppService) : std::move(identifier));
}

std::shared_ptr<Keychain> Keychain::create(std::string bundleIdentifier)
{
    return create(std::move(bundleIdentifier), Security::ItemStore::defaultStore());
}

std::shared_ptr<Keychain> Keychain::create(
    std::string bundleIdentifier, std::shared_ptr<Security::ItemStore> store)
{
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<Keychain>(new Keychain(std::move(bundleIdentifier), std::move(store)));
}

Keychain::Keychain(std::string bundleIdentifier, std::shared_ptr<Security::ItemStore> store)
    : m_bundleIdentifier(std::move(bundleIdentifier))
    , m_store(std::move(store))
{ }

// The service and access group are part of the address, so one key with a detail and without it
// names two separate items. The final flag marks the item as synchronizable.
Security::GenericPasswordQuery Keychain::query(const std::string& key, const Detail& accessGroupDetail) const
{
    if (!accessGroupDetail)
        return { m_bundleIdentifier, key, std::nullopt, false };
    return { accessGroupDetail->service(), key, accessGroupDetail->accessGroup(), true };
}

Security::OSStatus Keychain::write(const std::optional<Foundation::Data>& data, const std::string& key,
    KeychainAccess access, const Detail& accessGroupDetail)
{
    if (!data)
        return Security::errSecParam; // the encoding failure has been reported
    // Resolved before the store is touched, so an unknown level changes nothing.
    auto accessible = accessibility(access);
    if (!accessible) {
        logStatus("a write with an unknown access level", Security::errSecParam);
        return Security::errSecParam;
    }
    auto item = query(key, accessGroupDetail);
    Security::GenericPasswordAttributes attributes { *data, *accessible };
    // Adding comes first and its status decides the rest. A first write of a key ends here with
    // success; a second gets errSecDuplicateItem, which is not logged as a failure, and goes on to
    // update with the same bytes and access level. The status returned is then that of the update.
    Security::OSStatus status = m_store->add(item, attributes);
    if (status == Security::errSecDuplicateItem) {
        status = m_store->update(item, attributes);
        if (status != Security::errSecSuccess)
            logStatus("updating an item", status);
    } else if (status != Security::errSecSuccess) {
        logStatus("adding an item", status);
    }
    return status;
}

Security::OSStatus Keychain::setString(const std::optional<std::string>& value, const std::string& key,
    KeychainAccess access, const Detail& accessGroupDetail)
{
    // Only an absent value removes; empty text is written like any other. Clearing a key that has
    // no item therefore returns errSecItemNotFound.
    if (!value)
        return remove(key, accessGroupDetail);
    return write(encodeKeychainValue(*value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setInt(
    std::int64_t value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setUInt(
    std::uint64_t value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setFloat(
    float value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setDouble(
    double value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setBool(
    bool value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setDate(
    Foundation::Date value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail)
{
    return write(encodeKeychainValue(value), key, access, accessGroupDetail);
}

Security::OSStatus Keychain::setData(const Foundation::Data& value, const std::string& key,
    KeychainAccess access, const Detail& accessGroupDetail)
{
    // The bytes skip the encoder and are always present, so write's check for missing data cannot
    // trigger here. The encode template also ends here, with bytes it has already encoded.
    return write(value, key, access, accessGroupDetail);
}

std::optional<Foundation::Data> Keychain::data(const std::string& key, const Detail& accessGroupDetail)
{
    auto result = m_store->copyMatching(query(key, accessGroupDetail));
    // A missing item is an ordinary answer and stays out of the log. Callers get none for it and
    // for a real failure alike, so only the log tells the two apart.
    if (result.status != Security::errSecSuccess && result.status != Security::errSecItemNotFound)
        logStatus("reading an item", result.status);
    if (result.status != Security::errSecSuccess || !result.item)
        return std::nullopt;
    return std::move(result.item->valueData);
}

std::optional<std::string> Keychain::string(const std::string& key, const Detail& accessGroupDetail)
{
    auto stored = data(key, accessGroupDetail);
    if (!stored)
        return std::nullopt;
    // The wrapped form is tried first because setString writes it; raw bytes, such as text stored
    // through setData, are the fallback.
    if (auto text = decodeKeychainValue<std::string>(*stored))
        return text;
    // Items holding plain UTF-8 bytes read as text too.
    std::string_view bytes = Foundation::stringView(*stored);
    if (!Foundation::isValidUTF8(bytes))
        return std::nullopt;
    return std::string(bytes);
}

std::optional<std::int64_t> Keychain::int_(const std::string& key, const Detail& accessGroupDetail)
{
    // The inherited decode calls back into data, so store failures are logged there; bytes that do
    // not decode as this type give none.
    return decode<std::int64_t>(key, accessGroupDetail);
}

std::optional<std::uint64_t> Keychain::uint(const std::string& key, const Detail& accessGroupDetail)
{
    return decode<std::uint64_t>(key, accessGroupDetail);
}

std::optional<float> Keychain::float_(const std::string& key, const Detail& accessGroupDetail)
{
    return decode<float>(key, accessGroupDetail);
}

std::optional<double> Keychain::double_(const std::string& key, const Detail& accessGroupDetail)
{
    return decode<double>(key, accessGroupDetail);
}

std::optional<bool> Keychain::bool_(const std::string& key, const Detail& accessGroupDetail)
{
    return decode<bool>(key, accessGroupDetail);
}

std::optional<Foundation::Date> Keychain::date(const std::string& key, const Detail& accessGroupDetail)
{
    return decode<Foundation::Date>(key, accessGroupDetail);
}

Security::OSStatus Keychain::remove(const std::string& key, const Detail& accessGroupDetail)
{
    Security::OSStatus status = m_store->delete_(query(key, accessGroupDetail));
    // A missing item is returned to the caller but not logged, since the key is clear either way.
    // setString and encode also come here when given no value.
    if (status != Security::errSecSuccess && status != Security::errSecItemNotFound)
        logStatus("removing an item", status);
    return status;
}

} // namespace QVFrameworkCoreLogic
