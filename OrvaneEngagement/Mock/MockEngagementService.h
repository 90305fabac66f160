#pragma once

#include "OrvaneEngagement/Services/OrvaneEngagementService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneEngagement {

// The engagement service for hosts that want the contract without the SDK: it talks to nothing,
// records what it is asked and answers with what the host set. Its fields are the host's to read and
// write. One thread at a time; no locks.
//
// showMessage records the request (didShowMessage, lastShowMessageEventName,
// lastShowMessageParameters) and then, while shouldThrow is set, throws
// OrvaneEngagementHandleEventError with the one reason shouldThrowReason, so a host can exercise its
// failure path; it keeps no validator and leaves the handleEvent fields alone. handleEvent never
// throws and does not validate.
class MockEngagementService final : public OrvaneEngagementService {
public:
    static constexpr std::string_view shouldThrowReason = "MockEngagementService: shouldThrow is set";

    using OrvaneEngagementService::handleEvent;
    using OrvaneEngagementService::showMessage;

    MockEngagementService() = default;

    std::vector<std::shared_ptr<OrvaneEngagementCampaignObserver>> campaignObservers;
    std::vector<std::shared_ptr<OrvaneEngagementPushNotificationObserver>> pushNotificationObservers;
    bool shouldThrow = false;
    bool isEngagementNotificationResult = true;
    bool syncAmplitudeIdentityResult = true;
    bool didRemoveCampaignObserver = false;
    bool didRemovePushNotificationObserver = false;
    bool didCallWillPresentNotification = false;
    bool didCallDidReceiveNotification = false;
    bool didSetPushTokenData = false;
    bool didRemoveCurrentMessageValidator = false;
    bool didHandleEvent = false;
    bool didShowMessage = false;
    Notification lastWillPresentNotification; // null: none
    Notification lastDidReceiveNotification; // null: none
    std::optional<Foundation::Data> lastPushTokenData;
    std::optional<std::string> lastHandledEvent;
    std::optional<Parameters> lastHandledEventParameters;
    std::optional<std::string> lastShowMessageEventName;
    std::optional<Parameters> lastShowMessageParameters;
    std::optional<ProfileProperties> profileProperties;

    void handleEvent(const std::string& eventName, const Parameters& parameters) override;
    void showMessage(const std::string& eventName,
        const std::shared_ptr<OrvaneEngagementMessageValidator>& validator,
        const Parameters& parameters) override;
    void removeCurrentMessageValidator() override;
    void setPushTokenData(const Foundation::Data& pushToken) override;
    // isEngagementNotificationResult, always present.
    std::optional<bool> isEngagementNotification(const Notification& notification) override;
    bool syncAmplitudeIdentity() override;
    // Replaces profileProperties.
    void updateProfile(const ProfileProperties& properties) override;
    // Appends, duplicates included.
    void addCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer) override;
    void addPushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer) override;
    // Only raise the flags: the lists stay as they are.
    void removeCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer) override;
    void removePushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer) override;
    void userNotificationCenterWillPresent(const Notification& notification) override;
    void userNotificationCenterDidReceive(const Notification& notification) override;

    // Every field back to its starting value, except the two observer lists.
    void resetTracking();
};

} // namespace OrvaneEngagement
