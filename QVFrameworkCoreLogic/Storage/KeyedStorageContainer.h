#pragma once

#include "OrvaneContracts/Storage/KeyedStorageService.h"
#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "QVFrameworkCoreLogic/Coding/CodableSupport.h"
#include "QVFrameworkCoreLogic/Coding/PlainTypeName.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"
#include "QVFrameworkCoreLogic/Storage/StorageKey.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace QVFrameworkCoreLogic {

// A typed view of one keyed storage for one key type: every operation stores under the key's string.
// The `set` forms pick by exact type, as KeyedStorageService's do.
template<StorageKey Key> class KeyedStorageContainer {
public:
    using Storage = OrvaneContracts::KeyedStorageService;

    static std::shared_ptr<KeyedStorageContainer> create(std::shared_ptr<Storage> storage)
    {
        return std::shared_ptr<KeyedStorageContainer>(new KeyedStorageContainer(std::move(storage)));
    }

    const std::shared_ptr<Storage>& storage() const noexcept { return m_storage; }

    std::optional<Foundation::AnyValue> object(const Key& key) const { return m_storage->object(name(key)); }
    // None removes the key.
    void set(std::optional<Foundation::AnyValue> value, const Key& key)
    {
        m_storage->set(std::move(value), name(key));
    }
    void set(const std::string& value, const Key& key)
    {
        m_storage->set(Foundation::AnyValue(value), name(key));
    }
    void set(const char* value, const Key& key) { m_storage->set(Foundation::AnyValue(value), name(key)); }
    void removeObject(const Key& key) { m_storage->removeObject(name(key)); }
    std::optional<std::string> string(const Key& key) const { return m_storage->string(name(key)); }

    // The stored value when it is a T (Foundation::AnyValue::as); none otherwise.
    template<class T> std::optional<T> object(const Key& key) const
    {
        auto value = object(key);
        return value ? value->template as<T>() : std::nullopt;
    }
    // The stored value when it is a T; otherwise what `makeDefault` gives, which is called only then. A
    // value of another type is reported as well.
    template<class T, std::invocable MakeDefault>
    requires std::convertible_to<std::invoke_result_t<MakeDefault&>, T> T object(
        const Key& key, MakeDefault&& makeDefault)
    const
    {
        auto value = object(key);
        if (!value)
            return makeDefault();
        if (auto cast = value->template as<T>())
            return std::move(*cast);
        OrvaneLoggers::CL()->error(std::nullopt, "Object should be of type: " + plainTypeName<T>());
        return makeDefault();
    }

    std::int64_t integer(const Key& key) const { return m_storage->integer(name(key)); }
    void set(std::int64_t value, const Key& key) { m_storage->set(value, name(key)); }
    template<std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, std::int64_t>) void set(
        Integer value, const Key& key)
    {
        set(static_cast<std::int64_t>(value), key);
    }
    float float_(const Key& key) const { return m_storage->float_(name(key)); }
    void set(float value, const Key& key) { m_storage->set(value, name(key)); }
    double double_(const Key& key) const { return m_storage->double_(name(key)); }
    void set(double value, const Key& key) { m_storage->set(value, name(key)); }
    bool bool_(const Key& key) const { return m_storage->bool_(name(key)); }
    void set(bool value, const Key& key) { m_storage->set(value, name(key)); }
    template<class Pointer>
    requires(std::is_pointer_v<Pointer> && !std::same_as<Pointer, const char*>) void set(Pointer, const Key&)
        = delete;

    // Stores the value's binary property list (a primitive wrapped under "v"). When it cannot be
    // encoded, nothing is stored, the former value stays, and the failure is reported.
    template<class T> void setEncodable(const T& value, const Key& key)
    {
        if (auto bytes = encode(value, Foundation::PropertyListEncoder())) {
            set(Foundation::AnyValue(std::move(*bytes)), key);
            return;
        }
        OrvaneLoggers::CL()->error(
            std::nullopt, "Could not encode value: " + describe(value) + " for key: " + name(key));
    }
    // The value decoded from the key's bytes; none when the key holds no bytes, and none with a report
    // when the bytes do not decode.
    template<class T> std::optional<T> decodable(const Key& key) const
    {
        auto bytes = object<Foundation::Data>(key);
        if (!bytes)
            return std::nullopt;
        auto value = decode<T>(*bytes, Foundation::PropertyListDecoder());
        if (!value)
            OrvaneLoggers::CL()->error(std::nullopt,
                "Found data for key: " + name(key) + " but could not decode it to :" + plainTypeName<T>());
        return value;
    }
    // The archived object when the key holds a keyed archive whose root is a T, built from the
    // process-wide archive class registry only; null otherwise (bytes that do not unarchive too).
    template<class T> std::shared_ptr<T> unarchivedObject(const Key& key) const
    {
        auto bytes = object<Foundation::Data>(key);
        if (!bytes)
            return nullptr;
        try {
            return Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<T>(*bytes);
        } catch (const Foundation::Error&) {
            return nullptr;
        }
    }

    bool synchronize() { return m_storage->synchronize(); }

private:
    template<class T> static std::string describe(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(value);
        else if constexpr (requires { value.description(); })
            return value.description();
        else
            return plainTypeName<T>();
    }

    explicit KeyedStorageContainer(std::shared_ptr<Storage> storage)
        : m_storage(std::move(storage))
    { }

    static std::string name(const Key& key) { return storageKeyString(key); }

    const std::shared_ptr<Storage> m_storage;
};

// A new container of the given key type over `storage`.
template<StorageKey Key>
std::shared_ptr<KeyedStorageContainer<Key>> storageContainer(
    std::shared_ptr<OrvaneContracts::KeyedStorageService> storage)
{
    return KeyedStorageContainer<Key>::create(std::move(storage));
}

} // namespace QVFrameworkCoreLogic
