/*
 * Builds user property values and reads them back as a map. The `custom` overloads feed one
 * another, from a single entry to a map to a shared wrapper, so each ends at the same null check,
 * and `properties()` later queries the shared value.
 */
#include "OrvaneContracts/Analytics/OrvaneAnalyticsUserProperty.h"

#include <stdexcept>

namespace OrvaneContracts {

OrvaneAnalyticsUserProperty::OrvaneAnalyticsUserProperty(Case value)
    : m_case(std::move(value))
{ }

OrvaneAnalyticsUserProperty OrvaneAnalyticsUserProperty::custom(
    std::shared_ptr<const CustomUserProperty> property)
{
    // Keeps the pointer in `Custom` non-null, since `properties()` dereferences it without a test
    // of its own.
    if (!property)
        throw std::invalid_argument("OrvaneAnalyticsUserProperty::custom needs a property");
    return OrvaneAnalyticsUserProperty(Custom { std::move(property) });
}

OrvaneAnalyticsUserProperty OrvaneAnalyticsUserProperty::custom(Properties properties, bool shouldValidate)
{
    return custom(std::make_shared<CustomUserPropertyWrapper>(std::move(properties), shouldValidate));
}

OrvaneAnalyticsUserProperty OrvaneAnalyticsUserProperty::custom(
    std::string key, std::optional<Foundation::AnyValue> value, bool shouldValidate)
{
    Properties properties;
    properties.emplace(std::move(key), std::move(value));
    return custom(std::move(properties), shouldValidate);
}

OrvaneAnalyticsUserProperty::Properties OrvaneAnalyticsUserProperty::properties() const
{
    const auto& property = *std::get<Custom>(m_case).value;
    Properties properties = property.properties();
    if (!property.shouldValidate())
        return properties;
    return assertSnakeCasePropertyKeys(std::move(properties));
}

OrvaneAnalyticsProperties presentProperties(const OrvaneAnalyticsParameters& values)
{
    OrvaneAnalyticsProperties properties;
    // The end hint only saves time when entries arrive in key order; another order changes the
    // cost, not the result.
    for (const auto& [key, value] : values)
        properties.emplace_hint(properties.end(), key, value);
    return properties;
}

} // namespace OrvaneContracts
