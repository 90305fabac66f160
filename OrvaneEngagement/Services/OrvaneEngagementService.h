#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsProviderLogging.h"
#include "OrvaneContracts/Services/Service.h"
#include "OrvaneEngagement/Services/OrvaneEngagementObservers.h"
#include "OrvaneEngagement/Services/OrvaneEngagementServiceProfileValue.h"
#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/UserNotifications/Notification.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace OrvaneEngagement {

// Why an event was refused: every reason found, in the order they were found. Its description is the
// reasons joined with "; ", the text the service logs.
class OrvaneEngagementHandleEventError : public std::exception {
public:
    struct InvalidEvent {
        std::vector<std::string> reasons;
    };
    using Case = std::variant<InvalidEvent>;

    static OrvaneEngagementHandleEventError invalidEvent(std::vector<std::string> reasons);

    const Case& value() const noexcept { return m_case; }
    const std::vector<std::string>& reasons() const noexcept
    {
        return std::get<InvalidEvent>(m_case).reasons;
    }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    OrvaneEngagementHandleEventError(Case value, std::string description);
    Case m_case;
    std::string m_description;
};

// The engagement service as host apps and the other modules resolve it from the service container:
// events (validated against the engagement SDK's limits), in-app messages with a validator, the
// profile and the identity kept in step with the Amplitude user, the push token, campaign and push
// observers. It is also one analytics back end: analytics events go through handleEvent with errors
// dropped, user properties become profile values.
//
// An implementation brings the non-virtual forms back beside its overrides with
// `using OrvaneEngagementService::handleEvent; using OrvaneEngagementService::showMessage;`.
class OrvaneEngagementService : public virtual OrvaneContracts::OrvaneAnalyticsProviderLogging,
                                public virtual OrvaneContracts::Service {
public:
    using Parameters = Foundation::AnyValue::Dictionary;
    using ProfileProperties = OrvaneEngagementProfileProperties;
    using Notification = std::shared_ptr<UserNotifications::Notification>;

    ~OrvaneEngagementService() override = default;

    // Records the event; throws OrvaneEngagementHandleEventError only.
    virtual void handleEvent(const std::string& eventName, const Parameters& parameters) = 0;
    // Keeps the validator for the next in-app message, then records the event like handleEvent.
    virtual void showMessage(const std::string& eventName,
        const std::shared_ptr<OrvaneEngagementMessageValidator>& validator, const Parameters& parameters)
        = 0;
    virtual void removeCurrentMessageValidator() = 0;
    virtual void setPushTokenData(const Foundation::Data& pushToken) = 0;
    virtual std::optional<bool> isEngagementNotification(const Notification& notification) = 0;
    virtual bool syncAmplitudeIdentity() = 0;
    virtual void updateProfile(const ProfileProperties& properties) = 0;
    virtual void addCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer) = 0;
    virtual void removeCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer)
        = 0;
    virtual void addPushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer)
        = 0;
    virtual void removePushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer)
        = 0;
    virtual void userNotificationCenterWillPresent(const Notification& notification) = 0;
    virtual void userNotificationCenterDidReceive(const Notification& notification) = 0;

    // The two throwing operations without parameters.
    void handleEvent(const std::string& eventName) { handleEvent(eventName, {}); }
    void showMessage(
        const std::string& eventName, const std::shared_ptr<OrvaneEngagementMessageValidator>& validator)
    {
        showMessage(eventName, validator, {});
    }

    // The analytics road: handleEvent with the event's name and parameters; a refused event is
    // dropped (the service has logged it).
    void log(const OrvaneContracts::OrvaneAnalyticsEvent& event) override;
    // The properties as profile values (profileProperties), handed to updateProfile.
    void set(const OrvaneContracts::OrvaneAnalyticsUserProperty& userProperties) override;

protected:
    OrvaneEngagementService() = default;
};

// User properties as profile values, in key order: a profile value (integer, float, double, Boolean,
// text, date) passes unchanged; any other value becomes the text "Optional(<its debug text>)"
// (a list of 1 and 2 is "Optional([1, 2])"); a key without a value becomes "nil".
OrvaneEngagementProfileProperties profileProperties(
    const OrvaneContracts::OrvaneAnalyticsProperties& properties);

} // namespace OrvaneEngagement
