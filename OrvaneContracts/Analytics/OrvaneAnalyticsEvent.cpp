/*
 * Turns typed analytics events into the names and parameter maps that are reported. The static
 * factories store their arguments in one alternative of a variant; eventName() and parameters()
 * later visit that variant through wireName and wireParameters. Both then pass the result through
 * a snake-case check, unless the event is a custom one that declined validation. The text()
 * functions supply the words for enumeration values, and the CMP source and regulation types add
 * equality and hashing that take account of their free-text case.
 */
#include "OrvaneContracts/Analytics/OrvaneAnalyticsEvent.h"

#include "OrvaneContracts/Analytics/CaseHashing.h"

#include <stdexcept>

namespace OrvaneContracts {

namespace {

// Merges several lambdas into one visitor by inheriting from each and exposing all their call
// operators. The visits below use no catch-all lambda, so an alternative added to a variant
// without a matching lambda here is a compile error.
template<class... Visitors> struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Lets Overloaded { ... } deduce its template arguments from the lambdas, whose types cannot be
// written out.
template<class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

using Event = OrvaneAnalyticsEvent;
using Parameters = OrvaneAnalyticsEvent::Parameters;
using Foundation::AnyValue;

// Makes an owned string before building the value, because some views point into the event itself
// (the text of an Other source or regulation) and the parameter map may outlive that event.
AnyValue textValue(std::string_view text)
{
    return AnyValue(std::string(text));
}

// A custom event the caller asked not to validate skips both checks.
bool validates(const Event::Case& value)
{
    // get_if gives null for every other alternative, so the built-in events are always checked.
    // The inner pointer is used without a null test, which relies on the custom factory refusing
    // an empty one.
    const auto* custom = std::get_if<Event::Custom>(&value);
    return !custom || custom->value->shouldValidate();
}

// Here the screen is part of the event name and is not repeated as a parameter: mandatoryUpdate
// with version "2.1" is reported as mandatory_update_shown with app_version "2.1" only.
std::string_view shownName(Event::AppUpdateScreen screen) noexcept
{
    switch (screen) {
    case Event::AppUpdateScreen::warningOs:
        return "warning_os_shown";
    case Event::AppUpdateScreen::mandatoryUpdate:
        return "mandatory_update_shown";
    case Event::AppUpdateScreen::warningUpdate:
        return "warning_update_shown";
    }
    // Reached only by a value outside the enumeration, which yields an empty name. As the switch
    // has no default label, compilers can warn when a new enumerator is not handled.
    return {};
}

// Equal when the same case and, for the case carrying a text, equal texts.
template<class Other, class Variant> bool sameCase(const Variant& a, const Variant& b) noexcept
{
    // Both pointers are set only when both sides hold the text-carrying case; only then do the
    // texts decide.
    const auto* textOfA = std::get_if<Other>(&a);
    const auto* textOfB = std::get_if<Other>(&b);
    if (textOfA && textOfB)
        return textOfA->text == textOfB->text;
    // At least one side is not Other here. Comparing Other("launch") with Launch gives different
    // indexes, so they are unequal although both have the text "launch".
    return a.index() == b.index();
}

// Most names are fixed literals. The two app-update events take theirs from the selection or
// screen they carry, and a custom event supplies its own.
std::string wireName(const Event::Case& value)
{
    // Every lambda returns std::string, not a view, because std::visit needs one common return
    // type and the custom name is obtained at run time.
    return std::visit(
        Overloaded {
            [](const Event::AppUpdateTapped& e) { return std::string(text(e.selection)); },
            [](const Event::AppUpdateShown& e) { return std::string(shownName(e.screen)); },
            [](const Event::AttScreenTapped&) { return std::string("att_screen_tapped"); },
            [](const Event::CmpScreenShown&) { return std::string("cmp_screen_shown"); },
            [](const Event::CmpScreenTapped&) { return std::string("cmp_screen_tapped"); },
            [](const Event::OnboardingStarted&) { return std::string("onboarding_started"); },
            [](const Event::OnboardingSkipTapped&) { return std::string("onboarding_skip_tapped"); },
            [](const Event::OnboardingFinished&) { return std::string("onboarding_finished"); },
            [](const Event::OnboardingScreenShown&) { return std::string("onboarding_screen_shown"); },
            [](const Event::LocationPermissionShown&) { return std::string("location_permission_shown"); },
            [](const Event::LocationPermissionSelected&) {
                return std::string("location_permission_selected");
            },
            [](const Event::LocationPermissionChanged&) {
                return std::string("location_permission_changed");
            },
            [](const Event::NotificationPermissionShown&) {
                return std::string("notification_permission_shown");
            },
            [](const Event::NotificationPermissionSelected&) {
                return std::string("notification_permission_selected");
            },
            [](const Event::NotificationPermissionChanged&) {
                return std::string("notification_permission_changed");
            },
            [](const Event::CameraPermissionShown&) { return std::string("camera_permission_shown"); },
            [](const Event::CameraPermissionSelected&) { return std::string("camera_permission_selected"); },
            [](const Event::CameraPermissionChanged&) { return std::string("camera_permission_changed"); },
            [](const Event::Custom& e) { return e.value->eventName(); },
            [](const Event::FirstTimeOpened&) { return std::string("first_time_opened"); },
            [](const Event::AttScreenNotShown&) { return std::string("att_screen_not_shown"); },
            [](const Event::AttScreenShown&) { return std::string("att_screen_shown"); },
        },
        value);
}

// Builds the map afresh on each call. Enumerations go in as their text() words, while flags and
// screen numbers are passed as they are, not turned into text. The last three events carry no data
// and give an empty map.
Parameters wireParameters(const Event::Case& value)
{
    return std::visit(
        Overloaded {
            [](const Event::AppUpdateTapped& e) {
                // The selection is left out because the event name already states it.
                return Parameters { { "app_version", e.appVersion } };
            },
            [](const Event::AppUpdateShown& e) {
                return Parameters { { "app_version", e.appVersion } };
            },
            [](const Event::AttScreenTapped& e) {
                return Parameters { { "att_selection", textValue(text(e.selection)) } };
            },
            [](const Event::CmpScreenShown& e) {
                // A first consent screen opened from settings under GDPR gives cmp_source
                // "settings", cmp_screen "primary", cmp_regulation "gdpr" and
                // cmp_first_time_consent true.
                return Parameters { { "cmp_source", textValue(e.source.text()) },
                    { "cmp_screen", textValue(text(e.screen)) },
                    { "cmp_regulation", textValue(e.regulation.text()) },
                    { "cmp_first_time_consent", e.firstTimeConsent } };
            },
            [](const Event::CmpScreenTapped& e) {
                // Unlike the app-update events, the name stays cmp_screen_tapped for every button,
                // so the selection has to travel as a parameter.
                return Parameters { { "cmp_selection", textValue(text(e.selection)) },
                    { "cmp_regulation", textValue(e.regulation.text()) } };
            },
            [](const Event::OnboardingStarted& e) {
                return Parameters { { "onboarding_provider", textValue(text(e.provider)) } };
            },
            [](const Event::OnboardingSkipTapped& e) {
                // The screen keys carry an exit_ prefix here, so they differ from the screen_name
                // and screen_number keys of a screen that is shown.
                return Parameters { { "onboarding_provider", textValue(text(e.provider)) },
                    { "exit_screen_name", e.exitScreenName }, { "exit_screen_number", e.exitScreenNumber } };
            },
            [](const Event::OnboardingFinished& e) {
                return Parameters { { "onboarding_provider", textValue(text(e.provider)) } };
            },
            [](const Event::OnboardingScreenShown& e) {
                return Parameters { { "onboarding_provider", textValue(text(e.provider)) },
                    { "screen_name", e.screenName }, { "screen_number", e.screenNumber },
                    { "device_orientation", textValue(text(e.deviceOrientation)) } };
            },
            [](const Event::LocationPermissionShown& e) {
                return Parameters { { "source_screen_name", e.sourceScreenName } };
            },
            [](const Event::LocationPermissionSelected& e) {
                return Parameters { { "location_permission_first_time", e.firstTime },
                    { "location_permission", textValue(text(e.permission)) } };
            },
            [](const Event::LocationPermissionChanged& e) {
                // The key without "previous" holds the new state; the notification and camera
                // events below follow the same pattern under their own prefixes.
                return Parameters { { "location_permission", textValue(text(e.permission)) },
                    { "location_previous_permission", textValue(text(e.previousPermission)) } };
            },
            [](const Event::NotificationPermissionShown& e) {
                return Parameters { { "source_screen_name", e.sourceScreenName } };
            },
            [](const Event::NotificationPermissionSelected& e) {
                return Parameters { { "notification_permission_first_time", e.firstTime },
                    { "notification_permission", textValue(text(e.permission)) } };
            },
            [](const Event::NotificationPermissionChanged& e) {
                return Parameters { { "notification_permission", textValue(text(e.permission)) },
                    { "notification_previous_permission", textValue(text(e.previousPermission)) } };
            },
            [](const Event::CameraPermissionShown& e) {
                return Parameters { { "source_screen_name", e.sourceScreenName } };
            },
            [](const Event::CameraPermissionSelected& e) {
                return Parameters { { "camera_permission_first_time", e.firstTime },
                    { "camera_permission", textValue(text(e.permission)) } };
            },
            [](const Event::CameraPermissionChanged& e) {
                return Parameters { { "camera_permission", textValue(text(e.permission)) },
                    { "camera_previous_permission", textValue(text(e.previousPermission)) } };
            },
            [](const Event::Custom& e) { return e.value->parameters(); },
            [](const Event::FirstTimeOpened&) { return Parameters {}; },
            [](const Event::AttScreenNotShown&) { return Parameters {}; },
            [](const Event::AttScreenShown&) { return Parameters {}; },
        },
        value);
}

} // namespace

// The factories below all end here, each passing one alternative that converts to the variant.
OrvaneAnalyticsEvent::OrvaneAnalyticsEvent(Case value)
    : m_case(std::move(value))
{ }

// The selection decides the event name later on: warningOsTapped is reported as warning_os_tapped.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::appUpdateTapped(
    AppUpdateSelection selection, std::string appVersion)
{
    return OrvaneAnalyticsEvent(AppUpdateTapped { selection, std::move(appVersion) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::appUpdateShown(AppUpdateScreen screen, std::string appVersion)
{
    return OrvaneAnalyticsEvent(AppUpdateShown { screen, std::move(appVersion) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::attScreenTapped(ATTSelection selection)
{
    return OrvaneAnalyticsEvent(AttScreenTapped { selection });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::cmpScreenShown(
    CMPSource source, CMPScreen screen, CMPRegulation regulation, bool firstTimeConsent)
{
    // Source and regulation are moved because either may own a free text; the screen and the flag
    // are plain values.
    return OrvaneAnalyticsEvent(
        CmpScreenShown { std::move(source), screen, std::move(regulation), firstTimeConsent });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::cmpScreenTapped(CMPSelection selection, CMPRegulation regulation)
{
    return OrvaneAnalyticsEvent(CmpScreenTapped { selection, std::move(regulation) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::onboardingStarted(OnboardingProvider provider)
{
    return OrvaneAnalyticsEvent(OnboardingStarted { provider });
}

// The name and number describe the screen the user left from; they are stored as given, with no
// range check on the number.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::onboardingSkipTapped(
    OnboardingProvider provider, std::string exitScreenName, std::int64_t exitScreenNumber)
{
    return OrvaneAnalyticsEvent(
        OnboardingSkipTapped { provider, std::move(exitScreenName), exitScreenNumber });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::onboardingFinished(OnboardingProvider provider)
{
    return OrvaneAnalyticsEvent(OnboardingFinished { provider });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::onboardingScreenShown(OnboardingProvider provider,
    std::string screenName, std::int64_t screenNumber, DeviceOrientation deviceOrientation)
{
    return OrvaneAnalyticsEvent(
        OnboardingScreenShown { provider, std::move(screenName), screenNumber, deviceOrientation });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::locationPermissionShown(std::string sourceScreenName)
{
    return OrvaneAnalyticsEvent(LocationPermissionShown { std::move(sourceScreenName) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::locationPermissionSelected(
    bool firstTime, LocationPermission permission)
{
    return OrvaneAnalyticsEvent(LocationPermissionSelected { firstTime, permission });
}

// Both arguments have the same type, so swapping them compiles. The new state comes first: going
// from deny to allowOnce reports location_permission "allow_once" and location_previous_permission
// "deny".
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::locationPermissionChanged(
    LocationPermission permission, LocationPermission previousPermission)
{
    return OrvaneAnalyticsEvent(LocationPermissionChanged { permission, previousPermission });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::notificationPermissionShown(std::string sourceScreenName)
{
    return OrvaneAnalyticsEvent(NotificationPermissionShown { std::move(sourceScreenName) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::notificationPermissionSelected(
    bool firstTime, NotificationPermission permission)
{
    return OrvaneAnalyticsEvent(NotificationPermissionSelected { firstTime, permission });
}

// As with location, the new permission comes first and the earlier one second.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::notificationPermissionChanged(
    NotificationPermission permission, NotificationPermission previousPermission)
{
    return OrvaneAnalyticsEvent(NotificationPermissionChanged { permission, previousPermission });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::cameraPermissionShown(std::string sourceScreenName)
{
    return OrvaneAnalyticsEvent(CameraPermissionShown { std::move(sourceScreenName) });
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::cameraPermissionSelected(
    bool firstTime, CameraPermission permission)
{
    return OrvaneAnalyticsEvent(CameraPermissionSelected { firstTime, permission });
}

// Takes the new permission first; the order decides which value goes under
// camera_previous_permission.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::cameraPermissionChanged(
    CameraPermission permission, CameraPermission previousPermission)
{
    return OrvaneAnalyticsEvent(CameraPermissionChanged { permission, previousPermission });
}

// Refusing null here is what lets wireName, wireParameters and validates dereference the stored
// pointer without testing it.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::custom(std::shared_ptr<const CustomEvent> event)
{
    // A custom alternative without a value would have no name to give.
    if (!event)
        throw std::invalid_argument("OrvaneAnalyticsEvent::custom needs an event");
    return OrvaneAnalyticsEvent(Custom { std::move(event) });
}

// Wraps loose values in an event object and goes through the overload above; make_shared never
// returns null, so its exception cannot occur on this path. The Amplitude and Firebase adapters
// arrive here with shouldValidate false, which matters for Firebase keys such as "flightNumber"
// that are not snake case.
OrvaneAnalyticsEvent OrvaneAnalyticsEvent::custom(
    std::string eventName, Parameters parameters, bool shouldValidate)
{
    return custom(
        std::make_shared<CustomEventWrapper>(std::move(eventName), std::move(parameters), shouldValidate));
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::firstTimeOpened()
{
    return OrvaneAnalyticsEvent(FirstTimeOpened {});
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::attScreenNotShown()
{
    return OrvaneAnalyticsEvent(AttScreenNotShown {});
}

OrvaneAnalyticsEvent OrvaneAnalyticsEvent::attScreenShown()
{
    return OrvaneAnalyticsEvent(AttScreenShown {});
}

// The name is built first and then checked, so an app-update or custom name is checked in its
// final form. The check gets the name only to inspect it; what is returned is the string as built.
std::string OrvaneAnalyticsEvent::eventName() const
{
    std::string name = wireName(m_case);
    if (validates(m_case))
        assertSnakeCaseEventName(name);
    return name;
}

OrvaneAnalyticsEvent::Parameters OrvaneAnalyticsEvent::parameters() const
{
    // Built before the validation test, because an unvalidated custom event still needs its
    // parameters returned, untouched.
    Parameters parameters = wireParameters(m_case);
    if (!validates(m_case))
        return parameters;
    // Unlike the name check, this one takes over the map and hands one back, so the caller
    // receives the checker's result and not the local map.
    return assertSnakeCaseParameterKeys(std::move(parameters));
}

// Launch and Settings give literals, but for Other the view points into this object and is valid
// only while the object lives unchanged.
std::string_view OrvaneAnalyticsEvent::CMPSource::text() const noexcept
{
    return std::visit(Overloaded {
                          [](const Launch&) { return std::string_view("launch"); },
                          [](const Settings&) { return std::string_view("settings"); },
                          [](const Other& other) { return std::string_view(other.text); },
                      },
        m_case);
}

// Compares the case as well as the text, so equal text() results do not imply equal sources:
// Other("settings") differs from Settings.
bool OrvaneAnalyticsEvent::CMPSource::operator==(const CMPSource& that) const noexcept
{
    return sameCase<Other>(m_case, that.m_case);
}

// Unknown and None are separate cases with separate words, "unknown" and "none". As with the
// source, the view for Other borrows from this object.
std::string_view OrvaneAnalyticsEvent::CMPRegulation::text() const noexcept
{
    return std::visit(Overloaded {
                          [](const Gdpr&) { return std::string_view("gdpr"); },
                          [](const Ccpa&) { return std::string_view("ccpa"); },
                          [](const Unknown&) { return std::string_view("unknown"); },
                          [](const None&) { return std::string_view("none"); },
                          [](const Other& other) { return std::string_view(other.text); },
                      },
        m_case);
}

// Two Other values are equal only when their texts match exactly, including letter case:
// Other("LGPD") and Other("lgpd") differ.
bool OrvaneAnalyticsEvent::CMPRegulation::operator==(const CMPRegulation& that) const noexcept
{
    return sameCase<Other>(m_case, that.m_case);
}

// These words serve as whole event names, not parameter values, so they have to satisfy the
// snake-case check in eventName(). Changing one renames the reported event.
std::string_view text(OrvaneAnalyticsEvent::AppUpdateSelection selection) noexcept
{
    using Selection = OrvaneAnalyticsEvent::AppUpdateSelection;
    switch (selection) {
    case Selection::warningOsSkipped:
        return "warning_os_skipped";
    case Selection::warningOsTapped:
        return "warning_os_tapped";
    case Selection::mandatorySupportTapped:
        return "mandatory_support_tapped";
    case Selection::mandatoryUpdateTapped:
        return "mandatory_update_tapped";
    case Selection::warningUpdateSkipped:
        return "warning_update_skipped";
    case Selection::warningUpdateTapped:
        return "warning_update_tapped";
    }
    return {};
}

// Reported as att_selection. The event name is the same for each outcome, so this word alone tells
// them apart.
std::string_view text(OrvaneAnalyticsEvent::ATTSelection selection) noexcept
{
    using Selection = OrvaneAnalyticsEvent::ATTSelection;
    switch (selection) {
    case Selection::allowTracking:
        return "allow_tracking";
    case Selection::askAppNotToTrack:
        return "ask_app_not_to_track";
    case Selection::notDetermined:
        return "not_determined";
    case Selection::restricted:
        return "restricted";
    case Selection::unknown:
        return "unknown";
    }
    return {};
}

std::string_view text(OrvaneAnalyticsEvent::CMPScreen screen) noexcept
{
    switch (screen) {
    case OrvaneAnalyticsEvent::CMPScreen::primary:
        return "primary";
    case OrvaneAnalyticsEvent::CMPScreen::secondary:
        return "secondary";
    }
    return {};
}

// The words are spelled out by hand rather than derived from the enumerators, so renaming an
// enumerator such as customiseChoices leaves the reported "customise_choices" unchanged.
std::string_view text(OrvaneAnalyticsEvent::CMPSelection selection) noexcept
{
    using Selection = OrvaneAnalyticsEvent::CMPSelection;
    switch (selection) {
    case Selection::confirmed:
        return "confirmed";
    case Selection::seeVendors:
        return "see_vendors";
    case Selection::customiseChoices:
        return "customise_choices";
    case Selection::withdraw:
        return "withdraw";
    case Selection::declined:
        return "declined";
    }
    return {};
}

// Only two orientations are distinguished; a caller with finer device states has to reduce them to
// one of these first.
std::string_view text(OrvaneAnalyticsEvent::DeviceOrientation orientation) noexcept
{
    switch (orientation) {
    case OrvaneAnalyticsEvent::DeviceOrientation::portrait:
        return "portrait";
    case OrvaneAnalyticsEvent::DeviceOrientation::landscape:
        return "landscape";
    }
    return {};
}

// With a single provider, the onboarding_provider parameter is "app" for each valid value. A
// second provider needs its own case here, or it would be reported as empty text.
std::string_view text(OrvaneAnalyticsEvent::OnboardingProvider provider) noexcept
{
    switch (provider) {
    case OrvaneAnalyticsEvent::OnboardingProvider::app:
        return "app";
    }
    return {};
}

// Serves both the current and the previous permission, so a change event uses the same vocabulary
// under its two keys.
std::string_view text(OrvaneAnalyticsEvent::LocationPermission permission) noexcept
{
    using Permission = OrvaneAnalyticsEvent::LocationPermission;
    switch (permission) {
    case Permission::allowWhileUsingApp:
        return "allow_while_using_app";
    case Permission::allowAlways:
        return "allow_always";
    case Permission::allowOnce:
        return "allow_once";
    case Permission::deny:
        return "deny";
    }
    return {};
}

// Shares its words with the camera overload below; the parameter key, notification_permission or
// camera_permission, shows which one is meant.
std::string_view text(OrvaneAnalyticsEvent::NotificationPermission permission) noexcept
{
    switch (permission) {
    case OrvaneAnalyticsEvent::NotificationPermission::allow:
        return "allow";
    case OrvaneAnalyticsEvent::NotificationPermission::deny:
        return "deny";
    }
    return {};
}

// A separate overload because the camera permission is its own type, so the two permissions cannot
// be mixed up at a call.
std::string_view text(OrvaneAnalyticsEvent::CameraPermission permission) noexcept
{
    switch (permission) {
    case OrvaneAnalyticsEvent::CameraPermission::allow:
        return "allow";
    case OrvaneAnalyticsEvent::CameraPermission::deny:
        return "deny";
    }
    return {};
}

} // namespace OrvaneContracts

// Mixes the alternative's index with the text of Other, the same two things operator== looks at,
// so equal sources get equal hashes. Launch and Settings contribute only their index.
std::size_t std::hash<OrvaneContracts::OrvaneAnalyticsEvent::CMPSource>::operator()(
    const OrvaneContracts::OrvaneAnalyticsEvent::CMPSource& source) const noexcept
{
    using Other = OrvaneContracts::OrvaneAnalyticsEvent::CMPSource::Other;
    // Reads the text from the alternative rather than from text(), which would also return words
    // for the fixed cases.
    const auto* other = std::get_if<Other>(&source.value());
    return OrvaneContracts::Detail::hashCase(
        source.value().index(), other ? other->text : std::string_view());
}

// Follows the source hash above: equal regulations give equal hashes. A new text-carrying
// alternative would have to be added both here and in operator==, or its text would be ignored.
std::size_t std::hash<OrvaneContracts::OrvaneAnalyticsEvent::CMPRegulation>::operator()(
    const OrvaneContracts::OrvaneAnalyticsEvent::CMPRegulation& regulation) const noexcept
{
    using Other = OrvaneContracts::OrvaneAnalyticsEvent::CMPRegulation::Other;
    const auto* other = std::get_if<Other>(&regulation.value());
    return OrvaneContracts::Detail::hashCase(
        regulation.value().index(), other ? other->text : std::string_view());
}
