#pragma once

#include "OrvaneContracts/Storage/KeyedStorageService.h"
#include "Platform/Foundation/Files/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// Keyed storage that forwards every operation to one user defaults object, so it behaves exactly like
// that object (its conversions and persistence included). It is also how the user defaults themselves
// serve as a KeyedStorageService, which the platform type cannot derive from here.
class UserDefaultsStorage final : public OrvaneContracts::KeyedStorageService {
public:
    static std::shared_ptr<UserDefaultsStorage> create(
        std::shared_ptr<Foundation::UserDefaults> userDefaults);

    const std::shared_ptr<Foundation::UserDefaults>& userDefaults() const noexcept { return m_userDefaults; }

    using KeyedStorageService::object;
    using KeyedStorageService::set;
    void set(std::optional<Foundation::AnyValue> value, const std::string& key) override;
    void set(std::int64_t value, const std::string& key) override;
    void set(float value, const std::string& key) override;
    void set(double value, const std::string& key) override;
    void set(bool value, const std::string& key) override;
    void removeObject(const std::string& key) override;
    std::optional<Foundation::AnyValue> object(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    std::int64_t integer(const std::string& key) const override;
    float float_(const std::string& key) const override;
    double double_(const std::string& key) const override;
    bool bool_(const std::string& key) const override;
    bool synchronize() override;

private:
    explicit UserDefaultsStorage(std::shared_ptr<Foundation::UserDefaults> userDefaults)
        : m_userDefaults(std::move(userDefaults))
    { }

    const std::shared_ptr<Foundation::UserDefaults> m_userDefaults;
};

} // namespace QVFrameworkCoreLogic
