#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "Platform/Foundation/Coding/AnyValue.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace OrvaneContracts {

// Small values kept under string keys, in the shape of the platform's user defaults. Reads never
// fail: a missing key or a value of another type gives none, 0, 0.0 or false (implementations over
// the user defaults convert between kinds as the defaults do).
//
// The five `set` forms are one overload set that picks by exact type: any value (or none, which
// removes the key), a 64-bit integer, a float, a double, a Boolean. Other integer types count as the
// integer form and a C string as a string; no other pointer is accepted, so nothing turns into a
// Boolean by accident. Implementations that override `set` bring the rest back with
// `using KeyedStorageService::set;`.
class KeyedStorageService : public virtual Service {
public:
    virtual void set(std::optional<Foundation::AnyValue> value, const std::string& key) = 0;
    virtual void set(std::int64_t value, const std::string& key) = 0;
    virtual void set(float value, const std::string& key) = 0;
    virtual void set(double value, const std::string& key) = 0;
    virtual void set(bool value, const std::string& key) = 0;
    virtual void removeObject(const std::string& key) = 0;
    virtual std::optional<Foundation::AnyValue> object(const std::string& key) const = 0;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    virtual std::int64_t integer(const std::string& key) const = 0;
    virtual float float_(const std::string& key) const = 0;
    virtual double double_(const std::string& key) const = 0;
    virtual bool bool_(const std::string& key) const = 0;
    virtual bool synchronize() = 0;

    template<std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, std::int64_t>) void set(
        Integer value, const std::string& key)
    {
        set(static_cast<std::int64_t>(value), key);
    }
    void set(const char* value, const std::string& key)
    {
        set(std::optional<Foundation::AnyValue>(value), key);
    }
    template<class Pointer>
    requires std::is_pointer_v<Pointer>
    void set(Pointer, const std::string&) = delete;

    // The stored value when it is a T (a conditional cast, Foundation::AnyValue::as); none otherwise.
    template<class T> std::optional<T> object(const std::string& key) const
    {
        auto value = object(key);
        return value ? value->template as<T>() : std::nullopt;
    }
};

} // namespace OrvaneContracts
