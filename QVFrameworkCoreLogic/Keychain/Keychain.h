#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/Security/GenericPassword.h"
#include "Platform/Security/ItemStore.h"
#include "QVFrameworkCoreLogic/Keychain/KeychainStorable.h"

#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// The keychain service over the platform's keychain: each key is one generic-password item whose
// account is the key and whose service is the bundle identifier (or, with a detail, the detail's
// service, in its access group, synchronizable). Values are binary property lists holding
// {"v": value}, raw data its bytes. A write adds the item and, when it exists, updates it; it gives
// the final status. Every failure the store reports (a refused or failed write, a read or removal that
// failed other than for a missing item, an unknown access level) is logged with its status at error
// level to the unified log (CoreLogicLog, category "Keychain"), never with a key or a value. No state
// changes after construction and there is no lock: any thread may use it.
class Keychain final : public KeychainStorable, public Foundation::Object {
public:
    static constexpr const char* unknownAppService = "OrvaneLabs-Keychain-Unknown-App";
    // The unified-log category of its failures.
    static constexpr const char* logCategory = "Keychain";

    // The main bundle's identifier, or "OrvaneLabs-Keychain-Unknown-App" without one; the user's keychain.
    static std::shared_ptr<Keychain> create();
    static std::shared_ptr<Keychain> create(std::string bundleIdentifier);
    // Over another store (tests use a memory store).
    static std::shared_ptr<Keychain> create(
        std::string bundleIdentifier, std::shared_ptr<Security::ItemStore> store);

    const std::string& bundleIdentifier() const noexcept { return m_bundleIdentifier; }
    const std::shared_ptr<Security::ItemStore>& store() const noexcept { return m_store; }

    Security::OSStatus setString(const std::optional<std::string>& value, const std::string& key,
        KeychainAccess access, const Detail& accessGroupDetail) override;
    Security::OSStatus setInt(std::int64_t value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail) override;
    Security::OSStatus setUInt(std::uint64_t value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail) override;
    Security::OSStatus setFloat(
        float value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail) override;
    Security::OSStatus setDouble(double value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail) override;
    Security::OSStatus setBool(
        bool value, const std::string& key, KeychainAccess access, const Detail& accessGroupDetail) override;
    Security::OSStatus setDate(Foundation::Date value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail) override;
    Security::OSStatus setData(const Foundation::Data& value, const std::string& key, KeychainAccess access,
        const Detail& accessGroupDetail) override;

    std::optional<std::string> string(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<std::int64_t> int_(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<std::uint64_t> uint(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<float> float_(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<double> double_(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<bool> bool_(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<Foundation::Date> date(const std::string& key, const Detail& accessGroupDetail) override;
    std::optional<Foundation::Data> data(const std::string& key, const Detail& accessGroupDetail) override;

    Security::OSStatus remove(const std::string& key, const Detail& accessGroupDetail) override;

    // The item an operation works on.
    Security::GenericPasswordQuery query(const std::string& key, const Detail& accessGroupDetail) const;

private:
    Keychain(std::string bundleIdentifier, std::shared_ptr<Security::ItemStore> store);

    Security::OSStatus write(const std::optional<Foundation::Data>& data, const std::string& key,
        KeychainAccess access, const Detail& accessGroupDetail);

    const std::string m_bundleIdentifier;
    const std::shared_ptr<Security::ItemStore> m_store;
};

} // namespace QVFrameworkCoreLogic
