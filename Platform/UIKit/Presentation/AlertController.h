#pragma once

#include "Platform/UIKit/Presentation/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIKit {

// Raw values as the platform's.
enum class AlertActionStyle { default_ = 0, cancel = 1, destructive = 2 };
enum class AlertControllerStyle { actionSheet = 0, alert = 1 };

class AlertAction : public Foundation::Object {
public:
    using Handler = std::function<void(AlertAction&)>;
    static std::shared_ptr<AlertAction> create(
        std::string title, AlertActionStyle style, Handler handler = nullptr)
    {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : m_title(std::move(title))
        , m_style(style)
        , m_handler(std::move(handler))
    { }

    const std::string& title() const noexcept { return m_title; }
    AlertActionStyle style() const noexcept { return m_style; }
    bool isEnabled() const noexcept { return m_isEnabled; }
    void setEnabled(bool enabled) noexcept { m_isEnabled = enabled; }
    const Handler& handler() const noexcept { return m_handler; }

private:
    std::string m_title;
    AlertActionStyle m_style;
    Handler m_handler;
    bool m_isEnabled = true;
};

// A title, a message and actions, presented modally. A title or message not given is absent (no
// text is shown for it), which an empty text is not. Choosing an action (a person's tap; here
// `selectAction`) dismisses the alert and then runs the action's handler, as on the platform.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(std::optional<std::string> title,
        std::optional<std::string> message, AlertControllerStyle style = AlertControllerStyle::alert);
    AlertController(
        std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style);

    const std::optional<std::string>& message() const noexcept { return m_message; }
    void setMessage(std::optional<std::string> message) { m_message = std::move(message); }
    AlertControllerStyle preferredStyle() const noexcept { return m_preferredStyle; }

    // In the order added.
    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const noexcept { return m_actions; }
    // One of the actions (others are ignored); none: no emphasis.
    const std::shared_ptr<AlertAction>& preferredAction() const noexcept { return m_preferredAction; }
    void setPreferredAction(std::shared_ptr<AlertAction> action);

    // Chooses the action, as a tap on its button: false (and nothing happens) for an action that is
    // not this alert's or is disabled.
    bool selectAction(const std::shared_ptr<AlertAction>& action);

private:
    std::optional<std::string> m_message;
    AlertControllerStyle m_preferredStyle;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<AlertAction> m_preferredAction;
};

} // namespace UIKit
