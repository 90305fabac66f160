#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Number.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace OrvaneEngagement {

// A value the engagement profile takes as it is: an integer, a single- or double-precision number, a
// boxed number, a date, a Boolean or a text. Nothing else can be made into one.
class OrvaneEngagementServiceProfileValue {
public:
    using Value
        = std::variant<std::int64_t, float, double, Foundation::Number, Foundation::Date, bool, std::string>;

    template<std::integral Integer>
    requires(!std::same_as<Integer, bool>)
        OrvaneEngagementServiceProfileValue(Integer value) // NOLINT(google-explicit-constructor)
        : m_value(static_cast<std::int64_t>(value))
    { }
    OrvaneEngagementServiceProfileValue(float value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    { }
    OrvaneEngagementServiceProfileValue(double value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    { }
    OrvaneEngagementServiceProfileValue(Foundation::Number value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    { }
    OrvaneEngagementServiceProfileValue(Foundation::Date value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    { }
    // Only a real bool: no pointer becomes a Boolean by accident.
    template<std::same_as<bool> Boolean>
    OrvaneEngagementServiceProfileValue(Boolean value) // NOLINT(google-explicit-constructor)
        : m_value(static_cast<bool>(value))
    { }
    OrvaneEngagementServiceProfileValue(std::string value) // NOLINT(google-explicit-constructor)
        : m_value(std::move(value))
    { }
    OrvaneEngagementServiceProfileValue(std::string_view value) // NOLINT(google-explicit-constructor)
        : m_value(std::string(value))
    { }
    OrvaneEngagementServiceProfileValue(const char* value) // NOLINT(google-explicit-constructor)
        : m_value(std::string(value))
    { }

    const Value& value() const noexcept { return m_value; }
    template<class T> const T* get() const noexcept { return std::get_if<T>(&m_value); }

    // The platform object the SDK receives (integers as std::int64_t).
    std::any sdkValue() const;

    bool operator==(const OrvaneEngagementServiceProfileValue&) const = default;

private:
    Value m_value;
};

// A profile update: text keys to profile values, in key order.
using OrvaneEngagementProfileProperties
    = std::map<std::string, OrvaneEngagementServiceProfileValue, std::less<>>;

} // namespace OrvaneEngagement
