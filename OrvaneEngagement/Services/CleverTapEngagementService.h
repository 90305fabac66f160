#pragma once

#include "OrvaneContracts/Popup/PopupCoordinatorObserver.h"
#include "OrvaneEngagement/Location/CleverTapLocationObservable.h"
#include "OrvaneEngagement/Proxies/CleverTapProxy.h"
#include "OrvaneEngagement/Proxies/UserNotificationCenterProxy.h"
#include "OrvaneEngagement/Services/CleverTapEngagementConfig.h"
#include "OrvaneEngagement/Services/CleverTapPlugin.h"
#include "OrvaneEngagement/Services/OrvaneEngagementObservers.h"
#include "OrvaneEngagement/Services/OrvaneEngagementService.h"
#include "Platform/Combine/AnyCancellable.h"
#include "Platform/Foundation/Object.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerObserver.h"
#include "Vendor/CleverTapSDK/CleverTapDelegates.h"

#include <array>
#include <memory>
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
// Set-up runs on the caller's thread (the host's main thread). The service takes no locks of its own;
// the coordinator and the logger hold it weakly, the service container keeps it.
class CleverTapEngagementService final : public Foundation::Object,
                                         public OrvaneEngagementService,
                                         public OrvaneContracts::PopupCoordinatorObserver,
                                         public QVFrameworkCoreLogic::OrvaneLoggerObserver,
                                         public CleverTapSDK::CleverTapInAppNotificationDelegate,
                                         public CleverTapSDK::CleverTapPushNotificationDelegate,
                                         public std::enable_shared_from_this<CleverTapEngagementService> {
public:
    static constexpr std::string_view failedToInitializeDescription
        = "Failed to initialize CleverTap from CleverTapEngagementService";
    static constexpr std::string_view notificationCategoryIdentifier = "CTNotification";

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
    std::weak_ptr<OrvaneEngagementMessageValidator> m_currentCampaignMessageValidator;
    std::optional<Combine::AnyCancellable> m_locationObserverSubscription;
};

} // namespace OrvaneEngagement
