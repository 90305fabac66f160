/*
 * Describes a notification category as an object that is filled once by its factory and then only
 * read. The factory cleans the action list before the private constructor stores it, and the
 * accessors give out references into the object, so they hold only as long as the category does.
 */
#pragma once

#include "Platform/UserNotifications/NotificationAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UserNotifications {

// How notifications of a category behave, as the platform's option bits.
enum class NotificationCategoryOptions : std::uint64_t {
    // Each option has a bit of its own, so several fit in one value: customDismissAction with
    // hiddenPreviewsShowTitle is 1 + 4 = 5. This is a scoped enum, so combining them takes casts
    // or an operator.
    none = 0,
    customDismissAction = 1 << 0,
    allowInCarPlay = 1 << 1,
    hiddenPreviewsShowTitle = 1 << 2,
    hiddenPreviewsShowSubtitle = 1 << 3,
};

// A kind of notification the app declares, with the actions shown for it (in order).
class NotificationCategory {
public:
    static std::shared_ptr<NotificationCategory> categoryWithIdentifier(std::string identifier,
        std::vector<std::shared_ptr<NotificationAction>> actions,
        std::vector<std::string> intentIdentifiers = {},
        NotificationCategoryOptions options = NotificationCategoryOptions::none)
    {
        // Null actions are dropped here and the order of the others is kept, so code that walks
        // actions() finds no null entry.
        std::erase(actions, nullptr);
        // The constructor is private, which std::make_shared could not call, so the object is made
        // with new inside the member function.
        return std::shared_ptr<NotificationCategory>(new NotificationCategory(
            std::move(identifier), std::move(actions), std::move(intentIdentifiers), options));
    }

    const std::string& identifier() const noexcept { return m_identifier; }
    const std::vector<std::shared_ptr<NotificationAction>>& actions() const noexcept { return m_actions; }
    const std::vector<std::string>& intentIdentifiers() const noexcept { return m_intentIdentifiers; }
    NotificationCategoryOptions options() const noexcept { return m_options; }

private:
    NotificationCategory(std::string identifier, std::vector<std::shared_ptr<NotificationAction>> actions,
        std::vector<std::string> intentIdentifiers, NotificationCategoryOptions options)
        : m_identifier(std::move(identifier))
        , m_actions(std::move(actions))
        , m_intentIdentifiers(std::move(intentIdentifiers))
        , m_options(options)
    { }

    std::string m_identifier;
    std::vector<std::shared_ptr<NotificationAction>> m_actions;
    std::vector<std::string> m_intentIdentifiers;
    NotificationCategoryOptions m_options;
};

} // namespace UserNotifications
