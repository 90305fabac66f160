/*
 * Stands in for the engagement service by storing call arguments in public fields and returning
 * preset answers. A repeated call overwrites the earlier record, so only the latest arguments
 * remain, whereas observers accumulate. Raised flags stay up until resetTracking, so a host must
 * call it between scenarios to tell new calls from old ones.
 */
#include "OrvaneEngagement/Mock/MockEngagementService.h"

namespace OrvaneEngagement {

void MockEngagementService::handleEvent(const std::string& eventName, const Parameters& parameters)
{
    didHandleEvent = true;
    lastHandledEvent = eventName;
    lastHandledEventParameters = parameters;
}

void MockEngagementService::showMessage(const std::string& eventName,
    const std::shared_ptr<OrvaneEngagementMessageValidator>&, const Parameters& parameters)
{
    didShowMessage = true;
    lastShowMessageEventName = eventName;
    lastShowMessageParameters = parameters;
    // Checked after recording, so a refused call still shows: with shouldThrow set, a call for
    // event "A" throws and leaves lastShowMessageEventName at "A".
    if (shouldThrow)
        throw OrvaneEngagementHandleEventError::invalidEvent({ std::string(shouldThrowReason) });
}

void MockEngagementService::removeCurrentMessageValidator()
{
    didRemoveCurrentMessageValidator = true;
}

void MockEngagementService::setPushTokenData(const Foundation::Data& pushToken)
{
    didSetPushTokenData = true;
    lastPushTokenData = pushToken;
}

std::optional<bool> MockEngagementService::isEngagementNotification(const Notification&)
{
    return isEngagementNotificationResult;
}

bool MockEngagementService::syncAmplitudeIdentity()
{
    return syncAmplitudeIdentityResult;
}

void MockEngagementService::updateProfile(const ProfileProperties& properties)
{
    profileProperties = properties;
}

void MockEngagementService::addCampaignObserver(
    const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer)
{
    // The list holds a shared_ptr, so an added observer lives at least as long as its entry.
    campaignObservers.push_back(observer);
}

void MockEngagementService::addPushNotificationObserver(
    const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer)
{
    pushNotificationObservers.push_back(observer);
}

void MockEngagementService::removeCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>&)
{
    // The observer passed in is not looked up, so the flag rises even for one that was never
    // added.
    didRemoveCampaignObserver = true;
}

void MockEngagementService::removePushNotificationObserver(
    const std::shared_ptr<OrvaneEngagementPushNotificationObserver>&)
{
    didRemovePushNotificationObserver = true;
}

void MockEngagementService::userNotificationCenterWillPresent(const Notification& notification)
{
    didCallWillPresentNotification = true;
    // A null notification is stored as null, so the flag and not this field tells whether a call
    // came.
    lastWillPresentNotification = notification;
}

void MockEngagementService::userNotificationCenterDidReceive(const Notification& notification)
{
    didCallDidReceiveNotification = true;
    lastDidReceiveNotification = notification;
}

void MockEngagementService::resetTracking()
{
    // The preset answers are reset along with the records, so a host that wants shouldThrow or a
    // false result must set it again after this call.
    shouldThrow = false;
    isEngagementNotificationResult = true;
    syncAmplitudeIdentityResult = true;
    didRemoveCampaignObserver = false;
    didRemovePushNotificationObserver = false;
    didCallWillPresentNotification = false;
    didCallDidReceiveNotification = false;
    didSetPushTokenData = false;
    didRemoveCurrentMessageValidator = false;
    didHandleEvent = false;
    didShowMessage = false;
    lastWillPresentNotification.reset();
    lastDidReceiveNotification.reset();
    lastPushTokenData.reset();
    lastHandledEvent.reset();
    lastHandledEventParameters.reset();
    lastShowMessageEventName.reset();
    lastShowMessageParameters.reset();
    profileProperties.reset();
}

} // namespace OrvaneEngagement
