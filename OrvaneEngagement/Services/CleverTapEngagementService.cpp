/*
 * Drives the CleverTap SDK for the app: start-up, event recording, profile and identity, and the
 * SDK's message callbacks. Both create overloads end in the same start-up sequence, which needs a
 * shared_ptr to own the service before any step runs. Outgoing data passes through sdkProperties,
 * which turns typed values into std::any for the proxy. Incoming in-app callbacks go through the
 * popup coordinator first and then to the weakly held observers. The current validator is the
 * state shared between threads, so each access to it takes m_validatorMutex.
 */
#include "OrvaneEngagement/Services/CleverTapEngagementService.h"

#include "OrvaneContracts/Analytics/AmplitudeManager.h"
#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "OrvaneEngagement/Events/EngagementEventValidation.h"
#include "OrvaneEngagement/Location/CleverTapLocationObserver.h"
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"
#include "Platform/Combine/ReceiveOn.h"
#include "Platform/Combine/Sink.h"
#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "QVFrameworkCoreLogic/Errors/NonFatalException.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

namespace OrvaneEngagement {

using CleverTapSDK::CleverTap;
using Foundation::AnyValue;
using Foundation::JSONObject;
using OrvaneContracts::PopupCoordinator;
using OrvaneContracts::PopupCoordinatorSource;
using QVFrameworkCoreLogic::OrvaneLogLevel;

namespace {

constexpr auto category = OrvaneOrvaneEngagementLogCategory::cleverTap;

// A dynamic value as the platform object the SDK takes.
std::any sdkValue(const AnyValue& value)
{
    // The std::any holds exactly the type read here: integer 3 is stored as std::int64_t, so a
    // cast to int would fail, and a float is not widened to double.
    switch (value.kind()) {
    case AnyValue::Kind::integer:
        return *value.get<std::int64_t>();
    case AnyValue::Kind::float_:
        return *value.get<float>();
    case AnyValue::Kind::double_:
        return *value.get<double>();
    case AnyValue::Kind::boolean:
        return *value.get<bool>();
    case AnyValue::Kind::string:
        return *value.get<std::string>();
    case AnyValue::Kind::data:
        return *value.get<Foundation::Data>();
    case AnyValue::Kind::date:
        return *value.get<Foundation::Date>();
    case AnyValue::Kind::array: {
        // Elements are converted by recursion, so the array [1, "a"] becomes a vector of two
        // std::any, one holding std::int64_t and one std::string. Dictionaries nest the same way.
        std::vector<std::any> elements;
        for (const auto& element : *value.get<AnyValue::Array>())
            elements.push_back(sdkValue(element));
        return elements;
    }
    case AnyValue::Kind::dictionary: {
        CleverTapSDK::Properties entries;
        for (const auto& [key, element] : *value.get<AnyValue::Dictionary>())
            entries.emplace(key, sdkValue(element));
        return entries;
    }
    }
    // Reached when no case matches the kind; the result is an empty std::any.
    return {};
}

CleverTapProxy::Dictionary sdkProperties(const AnyValue::Dictionary& parameters)
{
    CleverTapProxy::Dictionary properties;
    for (const auto& [key, value] : parameters)
        properties.emplace(key, sdkValue(value));
    return properties;
}

CleverTapProxy::Dictionary sdkProperties(const OrvaneEngagementProfileProperties& profile)
{
    // Profile values convert through their own sdkValue method, not through the free function
    // above, which takes dynamic event values.
    CleverTapProxy::Dictionary properties;
    for (const auto& [key, value] : profile)
        properties.emplace(key, value.sdkValue());
    return properties;
}

JSONObject extrasOrEmpty(const std::optional<JSONObject>& extras)
{
    // Validators and observers take a JSONObject by reference, so missing extras reach them as an
    // empty object and they need no null case.
    return extras ? *extras : JSONObject::object();
}

std::shared_ptr<PopupCoordinator> popupCoordinator()
{
    // Looked up afresh each time; none registered stops the program, as at start-up.
    return QVFrameworkCoreLogic::Services::default_()->get<PopupCoordinator>();
}

} // namespace

int CleverTapEngagementService::debugLevel(OrvaneLogLevel level)
{
    // Raw level 0 gives 1, raw level 1 gives 0 and raw level 2 gives -1. A value outside 0 to 4
    // makes at() throw std::out_of_range, negative ones included, since the cast makes them huge.
    // A new logger level needs an entry in the table.
    return debugLevels.at(static_cast<std::size_t>(level.rawValue()));
}

std::shared_ptr<CleverTapEngagementService> CleverTapEngagementService::create(
    const CleverTapEngagementConfig& config, const std::optional<LaunchOptions>& launchOptions)
{
    // The credentials must be set before the shared instance is asked for, because the SDK builds
    // that instance from them.
    CleverTap::setCredentialsWithAccountID(config.accountId, config.token);
    (void)CleverTap::autoIntegrate();
    auto instance = CleverTapInstanceProxy::create(CleverTap::sharedInstance());
    // Giving up here comes before any service exists, so neither the logger, the coordinator nor
    // the SDK has been handed one. The provider then registers nothing.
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
    // The constructor is private, so make_shared cannot be used. The start-up steps sit here and
    // not in the constructor because several call shared_from_this, which throws until a
    // shared_ptr owns the object.
    std::shared_ptr<CleverTapEngagementService> service(new CleverTapEngagementService(
        std::move(cleverTap), std::move(locationObserver), std::move(userNotificationCenter)));
    // Comes first so that the SDK calls below already run at the logger's level.
    service->configureDebugLevel();
    auto coordinator = QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
    coordinator->addObserver(service);
    service->m_cleverTap->setInAppNotificationDelegate(service);
    service->m_cleverTap->setPushNotificationDelegate(service);
    service->registerNotificationCategories();
    service->m_cleverTap->enableDeviceNetworkInfoReporting(true);
    service->observeLocation();
    // Plug-ins run last, in list order, when the delegates and the location feed are in place.
    // Null entries are skipped. An exception from setUp leaves create, and the caller gets no
    // service.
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
    // The observer callbacks report changes, so the starting level had to be read separately
    // above.
    logger->add(shared_from_this());
}

UserNotificationCenterProxy::Categories CleverTapEngagementService::notificationCategories()
{
    using UserNotifications::NotificationAction;
    // A set with one category of three actions. The identifiers are what the system reports for a
    // tapped action, while the titles are what the user sees, so a title can change without
    // affecting code that matches on identifiers.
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
    // The subscription is a member of the service, so a strong capture would form a cycle and the
    // service would never be freed.
    std::weak_ptr<CleverTapEngagementService> weakSelf = shared_from_this();
    m_locationObserverSubscription = Combine::sink(
        Combine::receiveOn(m_locationObserver->coordinatePublisher(), Dispatch::Queue::main()),
        [weakSelf](const CoreLocation::LocationCoordinate2D& coordinate) {
            // The lock keeps the service alive for this call; a coordinate delivered after its
            // destruction is dropped.
            if (auto self = weakSelf.lock())
                self->m_cleverTap->setLocation(coordinate);
        });
    // Starts after the subscription exists, so a coordinate published at once still has a
    // receiver.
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
    // The service's own message is presented under the engagement source. Without this test,
    // showing it would suspend the SDK's messages too.
    if (source != OrvaneContracts::PopupCoordinatorSource::engagement)
        m_cleverTap->suspendInAppNotifications();
}

// A dismissal resumes nothing by itself, since another popup may follow; didBecomeIdle does the
// resuming.
void CleverTapEngagementService::didDismissPopup(OrvaneContracts::PopupCoordinatorSource)
{ }

void CleverTapEngagementService::didBecomeIdle()
{
    // May run without an earlier suspension, for example after an engagement message was the popup
    // that closed.
    m_cleverTap->resumeInAppNotifications();
}

std::shared_ptr<OrvaneEngagementMessageValidator>
CleverTapEngagementService::currentCampaignMessageValidator() const
{
    // Another thread may be replacing the weak pointer, so it is read under the lock. The returned
    // shared_ptr keeps the validator alive after the lock is released.
    std::lock_guard lock(m_validatorMutex);
    return m_currentCampaignMessageValidator.lock();
}

void CleverTapEngagementService::handleEvent(const std::string& eventName, const Parameters& parameters)
{
    // An empty list means the event is accepted. Callers of handleEvent and showMessage must
    // expect the throw below, while log catches it.
    auto reasons = EngagementEventValidation::reasons(eventName, parameters);
    if (!reasons.empty()) {
        auto error = OrvaneEngagementHandleEventError::invalidEvent(std::move(reasons));
        OrvaneLoggers::OE()->error(category, error.what());
        throw error;
    }
    m_cleverTap->recordEvent(eventName, sdkProperties(parameters));
}

void CleverTapEngagementService::showMessage(const std::string& eventName,
    const std::shared_ptr<OrvaneEngagementMessageValidator>& validator, const Parameters& parameters)
{
    {
        // The validator is stored before the event is recorded, because recording may trigger the
        // message it has to judge. The inner block frees the mutex before handleEvent; it is not
        // recursive, so a callback reading the validator on this thread would otherwise deadlock.
        // A null validator clears the previous one.
        std::lock_guard lock(m_validatorMutex);
        m_currentCampaignMessageValidator = validator;
    }
    handleEvent(eventName, parameters);
}

void CleverTapEngagementService::removeCurrentMessageValidator()
{
    std::lock_guard lock(m_validatorMutex);
    // With no validator left, an idle coordinator is enough for a message to appear.
    m_currentCampaignMessageValidator.reset();
}

void CleverTapEngagementService::setPushTokenData(const Foundation::Data& pushToken)
{
    m_cleverTap->setPushToken(pushToken);
}

std::optional<bool> CleverTapEngagementService::isEngagementNotification(const Notification& notification)
{
    // A missing notification, request or content leaves an empty object, and the SDK is still
    // asked.
    JSONObject userInfo = JSONObject::object();
    if (notification && notification->request() && notification->request()->content())
        userInfo = notification->request()->content()->userInfo();
    return m_cleverTap->isCleverTapNotification(userInfo);
}

bool CleverTapEngagementService::syncAmplitudeIdentity()
{
    // An identity already in the SDK ends the sync. It is not compared with Amplitude's id, so a
    // different id there is not sent.
    if (m_cleverTap->profileGet(std::string(identityKey)))
        return true;
    std::shared_ptr<OrvaneContracts::AmplitudeManager> amplitude;
    try {
        // A missing Amplitude service is an ordinary outcome here, unlike a missing popup
        // coordinator, so a failed lookup just gives false.
        amplitude = QVFrameworkCoreLogic::Services::default_()->safeGet<OrvaneContracts::AmplitudeManager>();
    } catch (const std::exception&) {
        return false;
    }
    if (!amplitude)
        return false;
    auto userId = amplitude->userId();
    // An absent id, "" and " \n" all count as no id, whereas " 42 " passes and is sent with its
    // spaces.
    if (!userId || Foundation::trimmingWhitespacesAndNewlines(*userId).empty())
        return false;
    // The id as Amplitude has it: trimming only decides whether there is one.
    m_cleverTap->onUserLogin({ { std::string(identityKey), *userId } });
    std::string message = "Successfully synced Amplitude user ID (";
    message.append(*userId).append(") with CleverTap identity");
    OrvaneLoggers::OE()->info(category, message);
    return true;
}

void CleverTapEngagementService::updateProfile(const ProfileProperties& properties)
{
    if (properties.empty()) {
        OrvaneLoggers::OE()->notice(category, emptyProfileMessage);
        return;
    }
    m_cleverTap->profilePush(sdkProperties(properties));
}

void CleverTapEngagementService::addCampaignObserver(
    const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer)
{
    // Adding does not extend the observer's life: the caller must keep its own reference, or the
    // callbacks stop.
    m_campaignObservers.add(observer);
}

void CleverTapEngagementService::removeCampaignObserver(
    const std::shared_ptr<OrvaneEngagementCampaignObserver>& observer)
{
    m_campaignObservers.remove(observer);
}

void CleverTapEngagementService::addPushNotificationObserver(
    const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer)
{
    m_pushNotificationObservers.add(observer);
}

void CleverTapEngagementService::removePushNotificationObserver(
    const std::shared_ptr<OrvaneEngagementPushNotificationObserver>& observer)
{
    m_pushNotificationObservers.remove(observer);
}

void CleverTapEngagementService::userNotificationCenterWillPresent(const Notification&)
{ }

void CleverTapEngagementService::userNotificationCenterDidReceive(const Notification&)
{ }

bool CleverTapEngagementService::shouldShowInAppNotificationWithExtras(
    const std::optional<JSONObject>& extras)
{
    // Checked before the validator, so no validator can let a message appear over another popup.
    if (popupCoordinator()->isShowingPopup())
        return false;
    // This local reference keeps the validator alive through the call below, even if another
    // thread replaces or removes it meanwhile.
    auto validator = currentCampaignMessageValidator();
    if (!validator)
        return true;
    // Asked without the lock: a validator may give the service a new one.
    return validator->shouldShowMessage(extrasOrEmpty(extras));
}

void CleverTapEngagementService::inAppNotificationDidShow(const JSONObject&)
{
    // The service presents itself as the popup, with presentPopup as its side of the exchange. It
    // is not queueable because the message is already on screen and cannot wait its turn.
    auto result
        = popupCoordinator()->presentQueueable(shared_from_this(), PopupCoordinatorSource::engagement, false);
    if (result != OrvaneContracts::PopupCoordinatorPresentResult::presented)
        OrvaneLoggers::OE()->error(category, untrackedInAppMessage);
    for (const auto& observer : m_campaignObservers.allObjects())
        observer->campaignDidShow();
}

void CleverTapEngagementService::inAppNotificationDismissedWithExtras(
    const std::optional<JSONObject>&, const std::optional<JSONObject>&)
{
    std::shared_ptr<OrvaneContracts::PresentablePopup> self = shared_from_this();
    // If the coordinator refused the message when it was shown, it does not hold this service, and
    // reporting a dismissal would concern a popup it does not know. The observers below are told
    // in both cases.
    if (popupCoordinator()->isShowing(self))
        popupCoordinator()->dismissed(self);
    for (const auto& observer : m_campaignObservers.allObjects())
        observer->campaignDidDismiss();
}

void CleverTapEngagementService::inAppNotificationButtonTappedWithCustomExtras(
    const std::optional<JSONObject>& extras)
{
    auto given = extrasOrEmpty(extras);
    for (const auto& observer : m_campaignObservers.allObjects())
        observer->campaignButtonTapped(given);
}

void CleverTapEngagementService::pushNotificationTappedWithCustomExtras(
    const std::optional<JSONObject>& extras)
{
    auto given = extrasOrEmpty(extras);
    for (const auto& observer : m_pushNotificationObservers.allObjects())
        observer->pushNotificationTapped(given);
}

int CleverTapEngagementService::presentPopup()
{
    Dispatch::MainActor::checkIsolated(mainThreadCheckFile, __LINE__);
    // The SDK has drawn the message already.
    return static_cast<int>(OrvaneContracts::PresentablePopupResult::presented);
}

} // namespace OrvaneEngagement
