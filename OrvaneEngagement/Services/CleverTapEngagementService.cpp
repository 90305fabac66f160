#include "OrvaneEngagement/Services/CleverTapEngagementService.h"

#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "OrvaneEngagement/Location/CleverTapLocationObserver.h"
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"
#include "Platform/Combine/ReceiveOn.h"
#include "Platform/Combine/Sink.h"
#include "Platform/Dispatch/Queue.h"
#include "QVFrameworkCoreLogic/Errors/NonFatalException.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

namespace OrvaneEngagement {

using CleverTapSDK::CleverTap;
using QVFrameworkCoreLogic::OrvaneLogLevel;

int CleverTapEngagementService::debugLevel(OrvaneLogLevel level)
{
    return debugLevels.at(static_cast<std::size_t>(level.rawValue()));
}

std::shared_ptr<CleverTapEngagementService> CleverTapEngagementService::create(
    const CleverTapEngagementConfig& config, const std::optional<LaunchOptions>& launchOptions)
{
    CleverTap::setCredentialsWithAccountID(config.accountId, config.token);
    (void)CleverTap::autoIntegrate();
    auto instance = CleverTapInstanceProxy::create(CleverTap::sharedInstance());
    if (!instance) {
        QVFrameworkCoreLogic::nonFatalException(
            "Failed to initialize CleverTap from CleverTapEngagementService");
        return nullptr;
    }
    auto locationObserver
        = CleverTapLocationObserver::create(QVFrameworkCoreLogic::LocationController::create(),
            CleverTapLocationObserver::LocationSubject::create());
    return create(std::move(instance), std::move(locationObserver), launchOptions, config.plugins,
        std::make_shared<UserNotificationCenterInstanceProxy>(
            UserNotifications::UserNotificationCenter::currentNotificationCenter()));
}

std::shared_ptr<CleverTapEngagementService> CleverTapEngagementService::create(
    std::shared_ptr<CleverTapProxy> cleverTap, std::shared_ptr<CleverTapLocationObservable> locationObserver,
    const std::optional<LaunchOptions>& launchOptions,
    const std::vector<std::shared_ptr<CleverTapPlugin>>& plugins,
    std::shared_ptr<UserNotificationCenterProxy> userNotificationCenter)
{
    std::shared_ptr<CleverTapEngagementService> service(new CleverTapEngagementService(
        std::move(cleverTap), std::move(locationObserver), std::move(userNotificationCenter)));
    service->configureDebugLevel();
    auto coordinator = QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
    coordinator->addObserver(service);
    service->m_cleverTap->setInAppNotificationDelegate(service);
    service->m_cleverTap->setPushNotificationDelegate(service);
    service->registerNotificationCategories();
    service->m_cleverTap->enableDeviceNetworkInfoReporting(true);
    service->observeLocation();
    for (const auto& plugin : plugins) {
        if (plugin)
            plugin->setUp(launchOptions);
    }
    return service;
}

void CleverTapEngagementService::configureDebugLevel()
{
    const auto& logger = OrvaneLoggers::OE();
    // Whether or not the logger is enabled: only a later change to disabled silences the SDK.
    CleverTap::setDebugLevel(debugLevel(logger->logLevel()));
    logger->add(shared_from_this());
}

UserNotificationCenterProxy::Categories CleverTapEngagementService::notificationCategories()
{
    using UserNotifications::NotificationAction;
    return { UserNotifications::NotificationCategory::categoryWithIdentifier(
        std::string(notificationCategoryIdentifier),
        { NotificationAction::actionWithIdentifier("action_1", "Back"),
            NotificationAction::actionWithIdentifier("action_2", "Next"),
            NotificationAction::actionWithIdentifier("action_3", "View In App") }) };
}

void CleverTapEngagementService::registerNotificationCategories()
{
    m_userNotificationCenter->setNotificationCategories(notificationCategories());
}

void CleverTapEngagementService::observeLocation()
{
    std::weak_ptr<CleverTapEngagementService> weakSelf = shared_from_this();
    m_locationObserverSubscription = Combine::sink(
        Combine::receiveOn(m_locationObserver->coordinatePublisher(), Dispatch::Queue::main()),
        [weakSelf](const CoreLocation::LocationCoordinate2D& coordinate) {
            if (auto self = weakSelf.lock())
                self->m_cleverTap->setLocation(coordinate);
        });
    m_locationObserver->startObserving();
}

void CleverTapEngagementService::loggerDidChangeIsEnabled(bool isEnabled)
{
    if (!isEnabled)
        CleverTap::setDebugLevel(-1);
}

void CleverTapEngagementService::loggerDidChangeLogLevel(OrvaneLogLevel logLevel)
{
    CleverTap::setDebugLevel(debugLevel(logLevel));
}

void CleverTapEngagementService::didPresentPopup(OrvaneContracts::PopupCoordinatorSource source)
{
    if (source != OrvaneContracts::PopupCoordinatorSource::engagement)
        m_cleverTap->suspendInAppNotifications();
}

void CleverTapEngagementService::didDismissPopup(OrvaneContracts::PopupCoordinatorSource)
{ }

void CleverTapEngagementService::didBecomeIdle()
{
    m_cleverTap->resumeInAppNotifications();
}

} // namespace OrvaneEngagement
