/*
 * Keeps an alert's actions in the order added and turns a choice into a dismissal followed by the
 * chosen action's handler. Preferring and choosing both look the action up in that list by
 * pointer, so it must have been added first.
 */
#include "Platform/UIKit/Presentation/AlertController.h"

#include <algorithm>

namespace UIKit {

std::shared_ptr<AlertController> AlertController::create(
    std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(
    std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style)
    : m_message(std::move(message))
    , m_preferredStyle(style)
{
    setTitle(std::move(title));
    // An alert is always shown over the whole screen, above what presents it.
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action)
{
    if (action)
        m_actions.push_back(action);
}

void AlertController::setPreferredAction(std::shared_ptr<AlertAction> action)
{
    // Null skips the lookup and clears the emphasis, while an action not in the list leaves the
    // earlier preference in place.
    if (action && std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return;
    m_preferredAction = std::move(action);
}

bool AlertController::selectAction(const std::shared_ptr<AlertAction>& action)
{
    if (!action || !action->isEnabled()
        || std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return false;
    // The block holds its own reference to the action, so the handler does not depend on the
    // alert's list still existing.
    dismiss(true, [chosen = action] {
        if (chosen->handler())
            chosen->handler()(*chosen);
    });
    return true;
}

} // namespace UIKit
