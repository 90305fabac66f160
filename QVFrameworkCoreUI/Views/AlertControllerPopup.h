#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Presentation/AlertController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreUI {

namespace AlertControllerToolsFile {
inline constexpr std::string_view alertController = "QVFrameworkCoreUI/UIAlertController+Tools";
} // namespace AlertControllerToolsFile

// Already localized texts of a simple alert: a title, a message and the titles of a confirm and a
// cancel button (no title: no button). Registered as "QVAlertControllerPopupLocalizationConfig";
// made only with the texts: the registered parameterless constructor stops the program as an
// unimplemented initialiser.
class AlertControllerPopupLocalizationConfig : public Foundation::Object {
public:
    static constexpr std::string_view runtimeName = "QVAlertControllerPopupLocalizationConfig";

    // Run-time name initWithTitle:message:.
    static std::shared_ptr<AlertControllerPopupLocalizationConfig> initWithTitle(
        std::optional<std::string> title, std::optional<std::string> message);
    AlertControllerPopupLocalizationConfig(
        std::optional<std::string> title, std::optional<std::string> message);

    const std::optional<std::string>& title() const noexcept { return m_title; }
    const std::optional<std::string>& message() const noexcept { return m_message; }
    const std::optional<std::string>& confirmButtonTitle() const noexcept { return m_confirmButtonTitle; }
    void setConfirmButtonTitle(std::optional<std::string> title) { m_confirmButtonTitle = std::move(title); }
    const std::optional<std::string>& cancelButtonTitle() const noexcept { return m_cancelButtonTitle; }
    void setCancelButtonTitle(std::optional<std::string> title) { m_cancelButtonTitle = std::move(title); }

private:
    std::optional<std::string> m_title;
    std::optional<std::string> m_message;
    std::optional<std::string> m_confirmButtonTitle;
    std::optional<std::string> m_cancelButtonTitle;
};

// An alert controller of the style with no title and no message.
std::shared_ptr<UIKit::AlertController> alertControllerWithPreferredStyle(UIKit::AlertControllerStyle style);

// Run-time entry initWithAlertPopup:confirmation:cancel: an alert with the configuration's title and
// message, then a confirm button (default style, the preferred action) calling `confirmation`, then
// a cancel button calling `cancel`, each only when its title is set. Titles are read now.
std::shared_ptr<UIKit::AlertController> initWithAlertPopup(
    const AlertControllerPopupLocalizationConfig& config, UIKit::AlertAction::Handler confirmation = nullptr,
    UIKit::AlertAction::Handler cancel = nullptr);

// Adds an action of the style (no title: an empty one), preferred when asked, and gives it.
std::shared_ptr<UIKit::AlertAction> addAction(UIKit::AlertController& alert, std::optional<std::string> title,
    UIKit::AlertActionStyle style, bool isPreferredAction, UIKit::AlertAction::Handler handler = nullptr);
std::shared_ptr<UIKit::AlertAction> addDestructiveAction(UIKit::AlertController& alert,
    std::optional<std::string> title, bool isPreferredAction, UIKit::AlertAction::Handler handler = nullptr);
std::shared_ptr<UIKit::AlertAction> addCancelAction(UIKit::AlertController& alert, std::string title,
    bool isPreferredAction, UIKit::AlertAction::Handler handler = nullptr);

} // namespace QVFrameworkCoreUI
