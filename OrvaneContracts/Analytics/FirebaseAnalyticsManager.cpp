/*
 * Translates Firebase-shaped calls into unvalidated custom events and properties, or into the two
 * virtual operations the host implements.
 */
#include "OrvaneContracts/Analytics/FirebaseAnalyticsManager.h"

namespace OrvaneContracts {

void FirebaseAnalyticsManager::log(const FirebaseEvent& event)
{
    OrvaneAnalyticsParameters parameters;
    // With custom("price") = 1 and price() = 2 both present, custom sorts first and 2 overwrites
    // 1.
    for (const auto& [key, value] : event.parameters())
        parameters.insert_or_assign(std::string(key.text()), value);
    log(OrvaneAnalyticsEvent::custom(std::string(event.event().text()), std::move(parameters), false));
}

void FirebaseAnalyticsManager::setUserProperty(
    const std::optional<std::string>& value, const std::string& name)
{
    std::optional<Foundation::AnyValue> property;
    if (value)
        property = Foundation::AnyValue(*value);
    set(OrvaneAnalyticsUserProperty::custom(name, std::move(property), false));
}

void FirebaseAnalyticsManager::logScreen(const std::string& screen)
{
    // The second argument selects the virtual overload; without it this method would call itself.
    logScreen(screen, std::nullopt);
}

void FirebaseAnalyticsManager::purgeUserData()
{
    setUserId(std::nullopt);
}

} // namespace OrvaneContracts
