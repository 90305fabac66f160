/*
 * Builds alert controllers from ready-made texts. The popup entry starts with a controller that
 * has no texts, sets the title and message on it, then sends its buttons through the shared
 * addAction, which the destructive and cancel helpers also use with their style fixed. The
 * finished alert goes back to the caller without being presented. Button titles are not
 * constructor arguments, so they must be set on the configuration before the popup is built from
 * it.
 */
#include "QVFrameworkCoreUI/Views/AlertControllerPopup.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Swift/FatalError.h"

namespace QVFrameworkCoreUI {

namespace {

const Foundation::RuntimeClassRegistration registration(
    std::string(AlertControllerPopupLocalizationConfig::runtimeName),
    []() -> std::shared_ptr<Foundation::Object> {
        // The language runtime's report for a class whose only initialiser takes arguments.
        Swift::fatalError("Use of unimplemented initializer 'init()' for class "
                          "'QVFrameworkCoreUI.AlertControllerPopupLocalizationConfig'");
    });

} // namespace

std::shared_ptr<AlertControllerPopupLocalizationConfig> AlertControllerPopupLocalizationConfig::initWithTitle(
    std::optional<std::string> title, std::optional<std::string> message)
{
    return std::make_shared<AlertControllerPopupLocalizationConfig>(std::move(title), std::move(message));
}

// Both button titles start unset, so a configuration used straight after construction gives an
// alert without buttons.
AlertControllerPopupLocalizationConfig::AlertControllerPopupLocalizationConfig(
    std::optional<std::string> title, std::optional<std::string> message)
    : m_title(std::move(title))
    , m_message(std::move(message))
{ }

std::shared_ptr<UIKit::AlertController> alertControllerWithPreferredStyle(UIKit::AlertControllerStyle style)
{
    return UIKit::AlertController::create(std::nullopt, std::nullopt, style);
}

std::shared_ptr<UIKit::AlertController> initWithAlertPopup(
    const AlertControllerPopupLocalizationConfig& config, UIKit::AlertAction::Handler confirmation,
    UIKit::AlertAction::Handler cancel)
{
    Dispatch::MainActor::checkIsolated(AlertControllerToolsFile::alertController);
    auto alert = alertControllerWithPreferredStyle(UIKit::AlertControllerStyle::alert);
    alert->setTitle(config.title());
    alert->setMessage(config.message());
    // The test is for a title being set, not for its text: an empty string still makes a button.
    // Without a title the handler is dropped and can't be called.
    if (config.confirmButtonTitle())
        addAction(*alert, config.confirmButtonTitle(), UIKit::AlertActionStyle::default_, true,
            std::move(confirmation));
    if (config.cancelButtonTitle())
        addAction(
            *alert, config.cancelButtonTitle(), UIKit::AlertActionStyle::cancel, false, std::move(cancel));
    return alert;
}

std::shared_ptr<UIKit::AlertAction> addAction(UIKit::AlertController& alert, std::optional<std::string> title,
    UIKit::AlertActionStyle style, bool isPreferredAction, UIKit::AlertAction::Handler handler)
{
    // An absent title and an empty one end up as the same action text.
    auto action = UIKit::AlertAction::create(title.value_or(std::string()), style, std::move(handler));
    alert.addAction(action);
    // UIKit accepts as preferred only an action the alert already holds, so this has to follow
    // addAction.
    if (isPreferredAction)
        alert.setPreferredAction(action);
    return action;
}

std::shared_ptr<UIKit::AlertAction> addDestructiveAction(UIKit::AlertController& alert,
    std::optional<std::string> title, bool isPreferredAction, UIKit::AlertAction::Handler handler)
{
    return addAction(
        alert, std::move(title), UIKit::AlertActionStyle::destructive, isPreferredAction, std::move(handler));
}

// UIKit allows one cancel-style action per alert, so this doesn't combine with a popup whose
// cancel title is set.
std::shared_ptr<UIKit::AlertAction> addCancelAction(UIKit::AlertController& alert, std::string title,
    bool isPreferredAction, UIKit::AlertAction::Handler handler)
{
    return addAction(
        alert, std::move(title), UIKit::AlertActionStyle::cancel, isPreferredAction, std::move(handler));
}

} // namespace QVFrameworkCoreUI
