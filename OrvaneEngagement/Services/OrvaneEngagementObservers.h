#pragma once

#include "Platform/Foundation/Coding/JSONSerialization.h"

namespace OrvaneEngagement {

// Told of the engagement SDK's in-app campaigns. Held weakly by the engagement service.
class OrvaneEngagementCampaignObserver {
public:
    virtual ~OrvaneEngagementCampaignObserver() = default;

    virtual void campaignButtonTapped(const Foundation::JSONObject& customExtras) = 0;
    virtual void campaignDidShow() = 0;
    virtual void campaignDidDismiss() = 0;

protected:
    OrvaneEngagementCampaignObserver() = default;
    OrvaneEngagementCampaignObserver(const OrvaneEngagementCampaignObserver&) = default;
    OrvaneEngagementCampaignObserver& operator=(const OrvaneEngagementCampaignObserver&) = default;
};

// Told of taps on the engagement SDK's push notifications. Held weakly by the engagement service.
class OrvaneEngagementPushNotificationObserver {
public:
    virtual ~OrvaneEngagementPushNotificationObserver() = default;

    virtual void pushNotificationTapped(const Foundation::JSONObject& customExtras) = 0;

protected:
    OrvaneEngagementPushNotificationObserver() = default;
    OrvaneEngagementPushNotificationObserver(const OrvaneEngagementPushNotificationObserver&) = default;
    OrvaneEngagementPushNotificationObserver& operator=(const OrvaneEngagementPushNotificationObserver&)
        = default;
};

// Decides whether an in-app message with these extras may appear. Held weakly by the engagement service.
class OrvaneEngagementMessageValidator {
public:
    virtual ~OrvaneEngagementMessageValidator() = default;

    virtual bool shouldShowMessage(const Foundation::JSONObject& extras) = 0;

protected:
    OrvaneEngagementMessageValidator() = default;
    OrvaneEngagementMessageValidator(const OrvaneEngagementMessageValidator&) = default;
    OrvaneEngagementMessageValidator& operator=(const OrvaneEngagementMessageValidator&) = default;
};

} // namespace OrvaneEngagement
