#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UserNotifications {

// How an action behaves, as the platform's option bits.
enum class NotificationActionOptions : std::uint64_t {
    none = 0,
    authenticationRequired = 1 << 0,
    destructive = 1 << 1,
    foreground = 1 << 2,
};

// A button shown with notifications of one category.
class NotificationAction {
public:
    static std::shared_ptr<NotificationAction> actionWithIdentifier(std::string identifier, std::string title,
        NotificationActionOptions options = NotificationActionOptions::none)
    {
        return std::shared_ptr<NotificationAction>(
            new NotificationAction(std::move(identifier), std::move(title), options));
    }

    const std::string& identifier() const noexcept { return m_identifier; }
    const std::string& title() const noexcept { return m_title; }
    NotificationActionOptions options() const noexcept { return m_options; }

private:
    NotificationAction(std::string identifier, std::string title, NotificationActionOptions options)
        : m_identifier(std::move(identifier))
        , m_title(std::move(title))
        , m_options(options)
    { }

    std::string m_identifier;
    std::string m_title;
    NotificationActionOptions m_options;
};

} // namespace UserNotifications
