#pragma once

#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/OperationQueue.h"

#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// The observer operations of a notification center, so that a test double can stand in for the
// platform's (PlatformNotificationCenter). Senders and observers are matched by identity.
class NotificationCenterObserver {
public:
    using Callback = Foundation::NotificationCenter::Callback;

    virtual ~NotificationCenterObserver() = default;

    // Block-based registration; the token ends it when passed to removeObserver. A name of none
    // matches every notification, a sender of nullptr every sender; with no queue the callback runs on
    // the posting thread.
    virtual std::shared_ptr<Foundation::NotificationObserverToken> addObserver(
        std::optional<std::string> name, const void* object,
        std::shared_ptr<Foundation::OperationQueue> queue, Callback block)
        = 0;
    // Selector-style registration of an observer object.
    virtual void addObserver(const std::shared_ptr<void>& observer, Callback selector,
        std::optional<std::string> name, const void* object)
        = 0;
    // Removes every registration of the observer object or token.
    virtual void removeObserver(const void* observer) = 0;
    // Removes the observer's registrations for a name (none: any) and a sender (nullptr: any).
    virtual void removeObserver(
        const void* observer, const std::optional<std::string>& name, const void* object)
        = 0;

protected:
    NotificationCenterObserver() = default;
    NotificationCenterObserver(const NotificationCenterObserver&) = default;
    NotificationCenterObserver& operator=(const NotificationCenterObserver&) = default;
};

// A platform notification center as a NotificationCenterObserver, through its own operations. The
// center must outlive it (the default center lives for the process).
class PlatformNotificationCenter final : public NotificationCenterObserver {
public:
    static std::shared_ptr<PlatformNotificationCenter> create(
        Foundation::NotificationCenter& center = Foundation::NotificationCenter::defaultCenter())
    {
        return std::shared_ptr<PlatformNotificationCenter>(new PlatformNotificationCenter(center));
    }

    Foundation::NotificationCenter& center() const noexcept { return m_center; }

    std::shared_ptr<Foundation::NotificationObserverToken> addObserver(std::optional<std::string> name,
        const void* object, std::shared_ptr<Foundation::OperationQueue> queue, Callback block) override
    {
        return m_center.addObserver(std::move(name), object, std::move(queue), std::move(block));
    }
    void addObserver(const std::shared_ptr<void>& observer, Callback selector,
        std::optional<std::string> name, const void* object) override
    {
        m_center.addObserver(observer, std::move(selector), std::move(name), object);
    }
    void removeObserver(const void* observer) override { m_center.removeObserver(observer); }
    void removeObserver(
        const void* observer, const std::optional<std::string>& name, const void* object) override
    {
        m_center.removeObserver(observer, name, object);
    }

private:
    explicit PlatformNotificationCenter(Foundation::NotificationCenter& center)
        : m_center(center)
    { }

    Foundation::NotificationCenter& m_center;
};

} // namespace QVFrameworkCoreLogic
