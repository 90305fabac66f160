#pragma once

#include "OrvaneContracts/Popup/PopupCoordinatorObserver.h"
#include "OrvaneContracts/Popup/PresentablePopup.h"
#include "OrvaneEngagement/Location/CleverTapLocationObservable.h"
#include "OrvaneEngagement/Proxies/CleverTapProxy.h"
#include "OrvaneEngagement/Proxies/UserNotificationCenterProxy.h"
#include "OrvaneEngagement/Services/CleverTapEngagementConfig.h"
#include "OrvaneEngagement/Services/CleverTapPlugin.h"
#include "OrvaneEngagement/Services/OrvaneEngagementObservers.h"
#include "OrvaneEngagement/Services/OrvaneEngagementService.h"
#include "Platform/Combine/AnyCancellable.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerObserver.h"
#include "Vendor/CleverTapSDK/CleverTapDelegates.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace OrvaneEngagement {

// The engagement service over the engagement SDK. Made by `create`, which runs the start-up steps in
// a fixed order: the SDK's debug level follows the engagement logger (OrvaneLoggers::OE()), the service
// observes the popup coordinator, takes the SDK's in-app and push callbacks, registers the
// notification category "CTNotification", turns on the SDK's network-information reporting, forwards
// device coordinates to the SDK on the main queue and sets up the host's plug-ins.
//
// Afterwards it records validated events, keeps the profile and the identity, hands over the push
// token, and lets the SDK's in-app messages live beside the app's other popups: a message may appear
// only while the popup coordinator is idle (and the current validator agrees), a shown message is
// the coordinator's current popup of the `engagement` source until it is dismissed, and another
// source's popup suspends the SDK's messages until the coordinator is idle again.
//
// Set-up runs on the caller's thread (the host's main thread); the SDK's callbacks and the
// coordinator's come on the main thread. Events, profiles and the validator may be given on any thread: the
// validator sits under a lock of its own; the observer tables lock themselves. The coordinator and the logger
// hold the service weakly, the service container keeps it.
class CleverTapEngagementService final : public Foundation::Object,
                                         public OrvaneEngagementService,
                                         public OrvaneContracts::PopupCoordinatorObserver,
                                         public QVFrameworkCoreLogic::OrvaneLoggerObserver,
                                         public CleverTapSDK::CleverTapInAppNotificationDelegate,
                                         public CleverTapSDK::CleverTapPushNotificationDelegate,
                                         public OrvaneContracts::PresentablePopup,
                                         public std::enable_shared_from_this<CleverTapEngagementService> {
public:
    using OrvaneEngagementService::handleEvent;
    using OrvaneEngagementService::showMessage;

    static constexpr std::string_view failedToInitializeDescription
        = "Failed to initialize CleverTap from CleverTapEngagementService";
    static constexpr std::string_view notificationCategoryIdentifier = "CTNotification";
    static constexpr std::string_view emptyProfileMessage = "updateProfile called with no valid properties";
    static constexpr std::string_view untrackedInAppMessage
        = "CleverTap InAppNotification failed to be tracked by "
          "PopupCoordinator, this can lead to undesired behavior.";
    // The profile key of the user's identity, set from the Amplitude user id.
    static constexpr std::string_view identityKey = "Identity";
    // What main-thread reports name this code by.
    static constexpr std::string_view mainThreadCheckFile = "OrvaneEngagement/CleverTapEngagementService";

    // The SDK's debug level for each logger level, by raw value: debug 1, info 0, the rest -1.
    static constexpr std::array<int, 5> debugLevels { 1, 0, -1, -1, -1 };
    static int debugLevel(QVFrameworkCoreLogic::OrvaneLogLevel level);

    // Gives the SDK the account's credentials, turns on its automatic integration and takes its
    // shared instance; without one, reports the non-fatal exception failedToInitializeDescription and
    // gives none. Otherwise builds the service over that instance, a location observer over a new
    // LocationController and the application's notification centre.
    static std::shared_ptr<CleverTapEngagementService> create(
        const CleverTapEngagementConfig& config, const std::optional<LaunchOptions>& launchOptions);
    // The initialiser with its start-up steps. Stops the program ("Fatal error") when no
    // PopupCoordinator is registered in Services::default_().
    static std::shared_ptr<CleverTapEngagementService> create(std::shared_ptr<CleverTapProxy> cleverTap,
        std::shared_ptr<CleverTapLocationObservable> locationObserver,
        const std::optional<LaunchOptions>& launchOptions,
        const std::vector<std::shared_ptr<CleverTapPlugin>>& plugins,
        std::shared_ptr<UserNotificationCenterProxy> userNotificationCenter);

    // The notification category set that start-up hands to the centre.
    static UserNotificationCenterProxy::Categories notificationCategories();

    CleverTapEngagementService() = delete;
    CleverTapEngagementService(const CleverTapEngagementService&) = delete;
    CleverTapEngagementService& operator=(const CleverTapEngagementService&) = delete;

    const std::shared_ptr<CleverTapProxy>& cleverTap() const noexcept { return m_cleverTap; }
    const std::shared_ptr<CleverTapLocationObservable>& locationObserver() const noexcept
    {
        return m_locationObserver;
    }
    const std::shared_ptr<UserNotificationCenterProxy>& userNotificationCenter() const noexcept
    {
        return m_userNotificationCenter;
    }
    const QVFrameworkCoreLogic::WeakHashTable<OrvaneEngagementCampaignObserver>&
    campaignObservers() const noexcept
    {
        return m_campaignObservers;
    }
    const QVFrameworkCoreLogic::WeakHashTable<OrvaneEngagementPushNotificationObserver>&
    pushNotificationObservers() const noexcept
    {
        return m_pushNotificationObservers;
    }
    bool hasLocationObserverSubscription() const noexcept
    {
        return m_locationObserverSubscription.has_value();
    }
    // The validator the last showMessage left, while it lives.
    std::shared_ptr<OrvaneEngagementMessageValidator> currentCampaignMessageValidator() const;

    // Validates the event (every reason, logged at error level joined with "; ") and records it; a
    // refused event throws OrvaneEngagementHandleEventError and records nothing.
    void handleEvent(const std::string& eventName, const Parameters& parameters) override;
    // Keeps the validator (weakly, replacing the last one, even when the event is then refused), then
    // as handleEvent.
    void showMessage(const std::string& eventName,
        const std::shared_ptr<OrvaneEngagementMessageValidator>& validator,
        const Parameters& parameters) override;
    void removeCurrentMessageValidator() override;
    void setPushTokenData(const Foundation::Data& pushToken) override;
    // Whether the SDK sent the notification (always an answer).
    std::optional<bool> isEngagementNotification(const Notification& notification) override;
    // True when the SDK has an identity or the Amplitude user's id (not only white space) was given
    // to it as the new identity, as Amplitude has it; false when there is no Amplitude service or id.
    bool syncAmplitudeIdentity() override;
    // A non-empty update goes to the SDK; an empty one sends nothing (logged at notice level).
    void updateProfile(const ProfileProperties& properties) override;
    void addCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer) override;
    void removeCampaignObserver(const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer) override;
    void addPushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer) override;
    void removePushNotificationObserver(
        const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer) override;
    // Nothing to do: the SDK's own integration handles the notification centre.
    void userNotificationCenterWillPresent(const Notification& notification) override;
    void userNotificationCenterDidReceive(const Notification& notification) override;

    // The SDK's in-app callbacks (on the main thread). Each looks the popup coordinator up afresh.
    // May a message appear: never while the coordinator is busy (the validator is not asked); else
    // the validator's answer for the extras ({} when none), true without a living validator.
    bool shouldShowInAppNotificationWithExtras(const std::optional<Foundation::JSONObject>& extras) override;
    // Registers the message as the `engagement` popup (not queueable); anything but presented is
    // logged (untrackedInAppMessage). The campaign observers hear of it either way.
    void inAppNotificationDidShow(const Foundation::JSONObject& message) override;
    // Reports the dismissal to the coordinator while it knows the service, then tells the observers.
    void inAppNotificationDismissedWithExtras(const std::optional<Foundation::JSONObject>& extras,
        const std::optional<Foundation::JSONObject>& actionExtras) override;
    void inAppNotificationButtonTappedWithCustomExtras(
        const std::optional<Foundation::JSONObject>& extras) override;
    void pushNotificationTappedWithCustomExtras(const std::optional<Foundation::JSONObject>& extras) override;

    // The coordinator made the message current: it is on screen already, so this answers presented
    // (0) at once. Off the main thread it reports the violation and answers all the same.
    int presentPopup() override;

    // The engagement logger's changes: disabling silences the SDK (-1), enabling changes nothing until
    // the level next changes; a new level sets its mapped value, enabled or not.
    void loggerDidChangeIsEnabled(bool isEnabled) override;
    void loggerDidChangeLogLevel(QVFrameworkCoreLogic::OrvaneLogLevel logLevel) override;

    // The popup coordinator's changes: another source's popup suspends the SDK's in-app messages, the
    // coordinator's idleness resumes them.
    void didPresentPopup(OrvaneContracts::PopupCoordinatorSource source) override;
    void didDismissPopup(OrvaneContracts::PopupCoordinatorSource source) override;
    void didBecomeIdle() override;

private:
    CleverTapEngagementService(std::shared_ptr<CleverTapProxy> cleverTap,
        std::shared_ptr<CleverTapLocationObservable> locationObserver,
        std::shared_ptr<UserNotificationCenterProxy> userNotificationCenter)
        : m_cleverTap(std::move(cleverTap))
        , m_locationObserver(std::move(locationObserver))
        , m_userNotificationCenter(std::move(userNotificationCenter))
    { }

    void configureDebugLevel();
    void registerNotificationCategories();
    void observeLocation();

    const std::shared_ptr<CleverTapProxy> m_cleverTap;
    const std::shared_ptr<CleverTapLocationObservable> m_locationObserver;
    const std::shared_ptr<UserNotificationCenterProxy> m_userNotificationCenter;
    QVFrameworkCoreLogic::WeakHashTable<OrvaneEngagementCampaignObserver> m_campaignObservers;
    QVFrameworkCoreLogic::WeakHashTable<OrvaneEngagementPushNotificationObserver> m_pushNotificationObservers;
    // Written by showMessage on the caller's thread, read by the in-app decision on the main thread.
    mutable std::mutex m_validatorMutex;
    std::weak_ptr<OrvaneEngagementMessageValidator> m_currentCampaignMessageValidator;
    std::optional<Combine::AnyCancellable> m_locationObserverSubscription;
};

} // namespace OrvaneEngagement
