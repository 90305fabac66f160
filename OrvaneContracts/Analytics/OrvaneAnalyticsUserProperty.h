#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace OrvaneContracts {

// User properties as they travel to the analytics back ends: one custom alternative around any
// implementation of CustomUserProperty. A value type that shares its immutable custom value.
class OrvaneAnalyticsUserProperty {
public:
    using Properties = OrvaneAnalyticsProperties;

    class CustomUserProperty;
    class CustomUserPropertyWrapper;

    struct Custom {
        std::shared_ptr<const CustomUserProperty> value; // never null
    };
    using Case = std::variant<Custom>;

    // The custom alternative around the caller's own value (not null).
    static OrvaneAnalyticsUserProperty custom(std::shared_ptr<const CustomUserProperty> property);
    // Around a new CustomUserPropertyWrapper of these fields.
    static OrvaneAnalyticsUserProperty custom(Properties properties, bool shouldValidate);
    // The same with the one entry {key: value}, present even when the value is none.
    static OrvaneAnalyticsUserProperty custom(
        std::string key, std::optional<Foundation::AnyValue> value, bool shouldValidate);

    const Case& value() const noexcept { return m_case; }

    // The custom value's properties, after one check per key when it asks for validation.
    Properties properties() const;

private:
    explicit OrvaneAnalyticsUserProperty(Case value);
    Case m_case;
};

class OrvaneAnalyticsUserProperty::CustomUserProperty {
public:
    virtual ~CustomUserProperty() = default;

    virtual Properties properties() const = 0;
    // False: the keys are not checked against the naming rule.
    virtual bool shouldValidate() const = 0;

protected:
    CustomUserProperty() = default;
    CustomUserProperty(const CustomUserProperty&) = default;
    CustomUserProperty& operator=(const CustomUserProperty&) = default;
};

// The one custom user property of the system: answers from its fields.
class OrvaneAnalyticsUserProperty::CustomUserPropertyWrapper final : public CustomUserProperty {
public:
    CustomUserPropertyWrapper(Properties properties, bool shouldValidate)
        : m_properties(std::move(properties))
        , m_shouldValidate(shouldValidate)
    { }

    Properties properties() const override { return m_properties; }
    bool shouldValidate() const override { return m_shouldValidate; }

private:
    const Properties m_properties;
    const bool m_shouldValidate;
};

// Every value present: the form the map-taking entry points deliver.
OrvaneAnalyticsProperties presentProperties(const OrvaneAnalyticsParameters& values);

} // namespace OrvaneContracts
