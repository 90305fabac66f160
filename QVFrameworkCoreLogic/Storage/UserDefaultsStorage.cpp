/*
 * Passes each keyed read and write to the one user defaults object handed over at creation, with
 * no cache, lock or key change in between. That object is shared, so a value written to it
 * directly is seen here as well, and the reverse. The methods dereference the pointer without a
 * check, so `create` needs a non-null one.
 */
#include "QVFrameworkCoreLogic/Storage/UserDefaultsStorage.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<UserDefaultsStorage> UserDefaultsStorage::create(
    std::shared_ptr<Foundation::UserDefaults> userDefaults)
{
    // Built with `new` because `std::make_shared` cannot reach the private constructor.
    return std::shared_ptr<UserDefaultsStorage>(new UserDefaultsStorage(std::move(userDefaults)));
}

void UserDefaultsStorage::set(std::optional<Foundation::AnyValue> value, const std::string& key)
{
    m_userDefaults->set(std::move(value), key);
}

void UserDefaultsStorage::set(std::int64_t value, const std::string& key)
{
    // Each arithmetic overload hands its value on in its own type; nothing is converted here.
    m_userDefaults->set(value, key);
}

void UserDefaultsStorage::set(float value, const std::string& key)
{
    m_userDefaults->set(value, key);
}

void UserDefaultsStorage::set(double value, const std::string& key)
{
    m_userDefaults->set(value, key);
}

void UserDefaultsStorage::set(bool value, const std::string& key)
{
    m_userDefaults->set(value, key);
}

void UserDefaultsStorage::removeObject(const std::string& key)
{
    m_userDefaults->removeObject(key);
}

std::optional<Foundation::AnyValue> UserDefaultsStorage::object(const std::string& key) const
{
    return m_userDefaults->object(key);
}

std::optional<std::string> UserDefaultsStorage::string(const std::string& key) const
{
    return m_userDefaults->string(key);
}

std::int64_t UserDefaultsStorage::integer(const std::string& key) const
{
    return m_userDefaults->integer(key);
}

float UserDefaultsStorage::float_(const std::string& key) const
{
    return m_userDefaults->float_(key);
}

double UserDefaultsStorage::double_(const std::string& key) const
{
    return m_userDefaults->double_(key);
}

bool UserDefaultsStorage::bool_(const std::string& key) const
{
    return m_userDefaults->bool_(key);
}

bool UserDefaultsStorage::synchronize()
{
    return m_userDefaults->synchronize();
}

} // namespace QVFrameworkCoreLogic
