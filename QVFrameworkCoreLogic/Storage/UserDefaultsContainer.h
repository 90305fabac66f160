#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/ArchiveClassSet.h"
#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"
#include "QVFrameworkCoreLogic/Storage/StorageKey.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsExtensions.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace QVFrameworkCoreLogic {

// A typed view of one user defaults object for one key type, with conditional reads, defaults, coded
// values and keyed-archived objects; every operation uses the key's string. Defaults given as
// callables are called only when they are returned.
template<StorageKey Key> class UserDefaultsContainer {
public:
    static std::shared_ptr<UserDefaultsContainer> create(
        std::shared_ptr<Foundation::UserDefaults> userDefaults)
    {
        return std::shared_ptr<UserDefaultsContainer>(new UserDefaultsContainer(std::move(userDefaults)));
    }
    // Over the standard user defaults.
    static std::shared_ptr<UserDefaultsContainer> defaultContainer()
    {
        return create(Foundation::UserDefaults::standard());
    }
    // Over the named suite; null when the suite name is refused.
    static std::shared_ptr<UserDefaultsContainer> container(const std::string& suiteName)
    {
        auto defaults = Foundation::UserDefaults::create(suiteName);
        return defaults ? create(std::move(defaults)) : nullptr;
    }

    const std::shared_ptr<Foundation::UserDefaults>& userDefaults() const noexcept { return m_userDefaults; }

    std::optional<Foundation::AnyValue> object(const Key& key) const
    {
        return m_userDefaults->object(name(key));
    }
    // None removes the key.
    void set(std::optional<Foundation::AnyValue> value, const Key& key)
    {
        m_userDefaults->set(std::move(value), name(key));
    }
    void set(const char* value, const Key& key) { m_userDefaults->set(value, name(key)); }
    void removeObject(const Key& key) { m_userDefaults->removeObject(name(key)); }
    std::optional<std::string> string(const Key& key) const { return m_userDefaults->string(name(key)); }

    // The stored value when it is a T (Foundation::AnyValue::as); none otherwise.
    template<class T> std::optional<T> object(const Key& key) const
    {
        auto value = object(key);
        return value ? value->template as<T>() : std::nullopt;
    }
    template<class T, std::invocable MakeDefault>
    requires std::convertible_to<std::invoke_result_t<MakeDefault&>, T> T object(
        const Key& key, MakeDefault&& makeDefault)
    const
    {
        if (auto value = object<T>(key))
            return std::move(*value);
        return makeDefault();
    }
    // A list whose every element is a T.
    template<class T> std::optional<std::vector<T>> array(const Key& key) const
    {
        return object<std::vector<T>>(key);
    }
    template<class T, std::invocable MakeDefault>
    requires std::convertible_to<std::invoke_result_t<MakeDefault&>, std::vector<T>> std::vector<T> array(
        const Key& key, MakeDefault&& makeDefault)
    const
    {
        if (auto value = array<T>(key))
            return std::move(*value);
        return makeDefault();
    }

    std::int64_t integer(const Key& key) const { return m_userDefaults->integer(name(key)); }
    float float_(const Key& key) const { return m_userDefaults->float_(name(key)); }
    double double_(const Key& key) const { return m_userDefaults->double_(name(key)); }
    bool bool_(const Key& key) const { return m_userDefaults->bool_(name(key)); }
    template<class Value>
    requires std::is_arithmetic_v<Value>
    void set(Value value, const Key& key) { m_userDefaults->set(value, name(key)); }

    // The value's binary property list; nothing is stored when it cannot be encoded.
    template<class T> void encode(const T& value, const Key& key)
    {
        QVFrameworkCoreLogic::encode(*m_userDefaults, value, name(key));
    }
    template<class T> std::optional<T> decode(const Key& key) const
    {
        return QVFrameworkCoreLogic::decode<T>(*m_userDefaults, name(key));
    }

    // The archived object when the key holds a keyed archive whose root is a T, built from the
    // process-wide archive class registry only; null otherwise (also for bytes that do not unarchive).
    template<class T> std::shared_ptr<T> unarchivedObject(const Key& key) const
    {
        auto bytes = archive(key);
        if (!bytes)
            return nullptr;
        try {
            return Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<T>(*bytes);
        } catch (const Foundation::Error&) {
            return nullptr;
        }
    }
    // The archived object read with the registry and `typeMapping`; the default when the key holds no
    // archive, or the root is not a T (a class neither knows reads as nil).
    template<class T, std::invocable MakeDefault>
    requires std::convertible_to<std::invoke_result_t<MakeDefault&>, std::shared_ptr<T>> std::shared_ptr<T>
    unarchivedObject(
        const Key& key, const Foundation::ArchiveClassSet& typeMapping, MakeDefault&& makeDefault)
    const
    {
        if (auto bytes = archive(key)) {
            if (auto object = safeUnarchiveObject(*bytes, typeMapping).template objectOfClass<T>())
                return object;
        }
        return makeDefault();
    }
    // Nil removes the key; anything else is stored as its keyed archive. A value that cannot be
    // archived leaves the key as it was.
    void setArchivable(const Foundation::ArchiveValue& value, const Key& key)
    {
        if (value.isNil()) {
            m_userDefaults->removeObject(name(key));
            return;
        }
        try {
            m_userDefaults->set(
                Foundation::AnyValue(Foundation::KeyedArchiver::archivedData(value)), name(key));
        } catch (const Foundation::Error&) { }
    }

private:
    explicit UserDefaultsContainer(std::shared_ptr<Foundation::UserDefaults> userDefaults)
        : m_userDefaults(std::move(userDefaults))
    { }

    static std::string name(const Key& key) { return storageKeyString(key); }
    std::optional<Foundation::Data> archive(const Key& key) const
    {
        auto value = object(key);
        if (!value)
            return std::nullopt;
        return value->template as<Foundation::Data>();
    }

    const std::shared_ptr<Foundation::UserDefaults> m_userDefaults;
};

// A new container of the given key type over `defaults`.
template<StorageKey Key>
std::shared_ptr<UserDefaultsContainer<Key>> container(std::shared_ptr<Foundation::UserDefaults> defaults)
{
    return UserDefaultsContainer<Key>::create(std::move(defaults));
}

} // namespace QVFrameworkCoreLogic
