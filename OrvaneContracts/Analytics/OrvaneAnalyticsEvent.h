#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace OrvaneContracts {

// The shared vocabulary of analytics events: a closed set of typed events plus one custom
// alternative. Back ends read only `eventName()` and `parameters()`; both are computed afresh at every
// read and hand their naming-rule checks to AssertionCoordinator::default_() each time (see
// OrvaneAnalyticsHelper.h). A value type: the custom alternative shares its immutable custom value.
class OrvaneAnalyticsEvent {
public:
    using Parameters = OrvaneAnalyticsParameters;

    // The nested value enumerations. Each case stands for the text `text(value)` gives (AppUpdateScreen
    // only inside event names); CMPSource and CMPRegulation carry a text in `other`.
    enum class AppUpdateSelection {
        warningOsSkipped,
        warningOsTapped,
        mandatorySupportTapped,
        mandatoryUpdateTapped,
        warningUpdateSkipped,
        warningUpdateTapped,
    };
    enum class AppUpdateScreen { warningOs, mandatoryUpdate, warningUpdate };
    enum class ATTSelection { allowTracking, askAppNotToTrack, notDetermined, restricted, unknown };
    enum class CMPScreen { primary, secondary };
    enum class CMPSelection { confirmed, seeVendors, customiseChoices, withdraw, declined };
    enum class DeviceOrientation { portrait, landscape };
    // `app`: the host app's own onboarding flow.
    enum class OnboardingProvider { app };
    enum class LocationPermission { allowWhileUsingApp, allowAlways, allowOnce, deny };
    enum class NotificationPermission { allow, deny };
    enum class CameraPermission { allow, deny };

    // "launch", "settings", or the text of `other`, unchanged.
    class CMPSource {
    public:
        struct Launch { };
        struct Settings { };
        struct Other {
            std::string text;
        };
        using Case = std::variant<Launch, Settings, Other>;

        static CMPSource launch() { return CMPSource(Launch {}); }
        static CMPSource settings() { return CMPSource(Settings {}); }
        static CMPSource other(std::string text) { return CMPSource(Other { std::move(text) }); }

        const Case& value() const noexcept { return m_case; }
        std::string_view text() const noexcept;

        // The same case and, for `other`, equal texts.
        bool operator==(const CMPSource& that) const noexcept;

    private:
        explicit CMPSource(Case value)
            : m_case(std::move(value))
        { }
        Case m_case;
    };

    // "gdpr", "ccpa", "unknown", "none", or the text of `other`, unchanged.
    class CMPRegulation {
    public:
        struct Gdpr { };
        struct Ccpa { };
        struct Unknown { };
        struct None { };
        struct Other {
            std::string text;
        };
        using Case = std::variant<Gdpr, Ccpa, Unknown, None, Other>;

        static CMPRegulation gdpr() { return CMPRegulation(Gdpr {}); }
        static CMPRegulation ccpa() { return CMPRegulation(Ccpa {}); }
        static CMPRegulation unknown() { return CMPRegulation(Unknown {}); }
        static CMPRegulation none() { return CMPRegulation(None {}); }
        static CMPRegulation other(std::string text) { return CMPRegulation(Other { std::move(text) }); }

        const Case& value() const noexcept { return m_case; }
        std::string_view text() const noexcept;

        // The same case and, for `other`, equal texts.
        bool operator==(const CMPRegulation& that) const noexcept;

    private:
        explicit CMPRegulation(Case value)
            : m_case(std::move(value))
        { }
        Case m_case;
    };

    class CustomEvent;
    class CustomEventWrapper;

    // The alternatives, in order, with their payloads.
    struct AppUpdateTapped {
        AppUpdateSelection selection;
        std::string appVersion;
    };
    struct AppUpdateShown {
        AppUpdateScreen screen;
        std::string appVersion;
    };
    struct AttScreenTapped {
        ATTSelection selection;
    };
    struct CmpScreenShown {
        CMPSource source;
        CMPScreen screen;
        CMPRegulation regulation;
        bool firstTimeConsent;
    };
    struct CmpScreenTapped {
        CMPSelection selection;
        CMPRegulation regulation;
    };
    struct OnboardingStarted {
        OnboardingProvider provider;
    };
    struct OnboardingSkipTapped {
        OnboardingProvider provider;
        std::string exitScreenName;
        std::int64_t exitScreenNumber;
    };
    struct OnboardingFinished {
        OnboardingProvider provider;
    };
    struct OnboardingScreenShown {
        OnboardingProvider provider;
        std::string screenName;
        std::int64_t screenNumber;
        DeviceOrientation deviceOrientation;
    };
    struct LocationPermissionShown {
        std::string sourceScreenName;
    };
    struct LocationPermissionSelected {
        bool firstTime;
        LocationPermission permission;
    };
    struct LocationPermissionChanged {
        LocationPermission permission;
        LocationPermission previousPermission;
    };
    struct NotificationPermissionShown {
        std::string sourceScreenName;
    };
    struct NotificationPermissionSelected {
        bool firstTime;
        NotificationPermission permission;
    };
    struct NotificationPermissionChanged {
        NotificationPermission permission;
        NotificationPermission previousPermission;
    };
    struct CameraPermissionShown {
        std::string sourceScreenName;
    };
    struct CameraPermissionSelected {
        bool firstTime;
        CameraPermission permission;
    };
    struct CameraPermissionChanged {
        CameraPermission permission;
        CameraPermission previousPermission;
    };
    struct Custom {
        std::shared_ptr<const CustomEvent> value; // never null
    };
    struct FirstTimeOpened { };
    struct AttScreenNotShown { };
    struct AttScreenShown { };

    using Case = std::variant<AppUpdateTapped, AppUpdateShown, AttScreenTapped, CmpScreenShown,
        CmpScreenTapped, OnboardingStarted, OnboardingSkipTapped, OnboardingFinished, OnboardingScreenShown,
        LocationPermissionShown, LocationPermissionSelected, LocationPermissionChanged,
        NotificationPermissionShown, NotificationPermissionSelected, NotificationPermissionChanged,
        CameraPermissionShown, CameraPermissionSelected, CameraPermissionChanged, Custom, FirstTimeOpened,
        AttScreenNotShown, AttScreenShown>;

    static OrvaneAnalyticsEvent appUpdateTapped(AppUpdateSelection selection, std::string appVersion);
    static OrvaneAnalyticsEvent appUpdateShown(AppUpdateScreen screen, std::string appVersion);
    static OrvaneAnalyticsEvent attScreenTapped(ATTSelection selection);
    static OrvaneAnalyticsEvent cmpScreenShown(
        CMPSource source, CMPScreen screen, CMPRegulation regulation, bool firstTimeConsent);
    static OrvaneAnalyticsEvent cmpScreenTapped(CMPSelection selection, CMPRegulation regulation);
    static OrvaneAnalyticsEvent onboardingStarted(OnboardingProvider provider);
    static OrvaneAnalyticsEvent onboardingSkipTapped(
        OnboardingProvider provider, std::string exitScreenName, std::int64_t exitScreenNumber);
    static OrvaneAnalyticsEvent onboardingFinished(OnboardingProvider provider);
    static OrvaneAnalyticsEvent onboardingScreenShown(OnboardingProvider provider, std::string screenName,
        std::int64_t screenNumber, DeviceOrientation deviceOrientation);
    static OrvaneAnalyticsEvent locationPermissionShown(std::string sourceScreenName);
    static OrvaneAnalyticsEvent locationPermissionSelected(bool firstTime, LocationPermission permission);
    static OrvaneAnalyticsEvent locationPermissionChanged(
        LocationPermission permission, LocationPermission previousPermission);
    static OrvaneAnalyticsEvent notificationPermissionShown(std::string sourceScreenName);
    static OrvaneAnalyticsEvent notificationPermissionSelected(
        bool firstTime, NotificationPermission permission);
    static OrvaneAnalyticsEvent notificationPermissionChanged(
        NotificationPermission permission, NotificationPermission previousPermission);
    static OrvaneAnalyticsEvent cameraPermissionShown(std::string sourceScreenName);
    static OrvaneAnalyticsEvent cameraPermissionSelected(bool firstTime, CameraPermission permission);
    static OrvaneAnalyticsEvent cameraPermissionChanged(
        CameraPermission permission, CameraPermission previousPermission);
    // The custom alternative around the caller's own event (not null).
    static OrvaneAnalyticsEvent custom(std::shared_ptr<const CustomEvent> event);
    // The custom alternative around a new CustomEventWrapper of the three values.
    static OrvaneAnalyticsEvent custom(std::string eventName, Parameters parameters, bool shouldValidate);
    static OrvaneAnalyticsEvent firstTimeOpened();
    static OrvaneAnalyticsEvent attScreenNotShown();
    static OrvaneAnalyticsEvent attScreenShown();

    const Case& value() const noexcept { return m_case; }

    // The wire name, after its check (none for a custom event that asks for no validation).
    std::string eventName() const;
    // The parameter map, after one check per key (none for a custom event that asks for no validation).
    Parameters parameters() const;

private:
    explicit OrvaneAnalyticsEvent(Case value);
    Case m_case;
};

// A host-defined event. Implementations are immutable: an event shares its custom value when copied.
class OrvaneAnalyticsEvent::CustomEvent {
public:
    virtual ~CustomEvent() = default;

    // The wire name.
    virtual std::string eventName() const = 0;
    virtual Parameters parameters() const = 0;
    // False: neither the name nor the keys are checked against the naming rule.
    virtual bool shouldValidate() const = 0;

protected:
    CustomEvent() = default;
    CustomEvent(const CustomEvent&) = default;
    CustomEvent& operator=(const CustomEvent&) = default;
};

// The one custom event of the system: answers the three operations from its fields.
class OrvaneAnalyticsEvent::CustomEventWrapper final : public CustomEvent {
public:
    CustomEventWrapper(std::string eventName, Parameters parameters, bool shouldValidate)
        : m_eventName(std::move(eventName))
        , m_parameters(std::move(parameters))
        , m_shouldValidate(shouldValidate)
    { }

    std::string eventName() const override { return m_eventName; }
    Parameters parameters() const override { return m_parameters; }
    bool shouldValidate() const override { return m_shouldValidate; }

private:
    const std::string m_eventName;
    const Parameters m_parameters;
    const bool m_shouldValidate;
};

// The texts that stand for the cases in names and parameter values.
std::string_view text(OrvaneAnalyticsEvent::AppUpdateSelection selection) noexcept;
std::string_view text(OrvaneAnalyticsEvent::ATTSelection selection) noexcept;
std::string_view text(OrvaneAnalyticsEvent::CMPScreen screen) noexcept;
std::string_view text(OrvaneAnalyticsEvent::CMPSelection selection) noexcept;
std::string_view text(OrvaneAnalyticsEvent::DeviceOrientation orientation) noexcept;
std::string_view text(OrvaneAnalyticsEvent::OnboardingProvider provider) noexcept;
std::string_view text(OrvaneAnalyticsEvent::LocationPermission permission) noexcept;
std::string_view text(OrvaneAnalyticsEvent::NotificationPermission permission) noexcept;
std::string_view text(OrvaneAnalyticsEvent::CameraPermission permission) noexcept;
inline std::string_view text(const OrvaneAnalyticsEvent::CMPSource& source) noexcept
{
    return source.text();
}
inline std::string_view text(const OrvaneAnalyticsEvent::CMPRegulation& regulation) noexcept
{
    return regulation.text();
}

} // namespace OrvaneContracts

// Hashing feeds the case and, for `other`, the text.
template<> struct std::hash<OrvaneContracts::OrvaneAnalyticsEvent::CMPSource> {
    std::size_t operator()(const OrvaneContracts::OrvaneAnalyticsEvent::CMPSource& source) const noexcept;
};
template<> struct std::hash<OrvaneContracts::OrvaneAnalyticsEvent::CMPRegulation> {
    std::size_t operator()(
        const OrvaneContracts::OrvaneAnalyticsEvent::CMPRegulation& regulation) const noexcept;
};
