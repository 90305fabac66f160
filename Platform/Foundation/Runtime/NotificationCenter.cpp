/*
 * Keeps a list of registrations under one mutex and delivers each notification in two steps.
 * Posting first copies the matching registrations while locked, then runs their callbacks
 * unlocked, in registration order. A callback can therefore call back into the center without
 * deadlock, and changes it makes to the list affect later posts, not the delivery in progress.
 */
#include "Platform/Foundation/Runtime/NotificationCenter.h"

#include <algorithm>

namespace Foundation {

namespace {
class Token final : public NotificationObserverToken { };
} // namespace

NotificationCenter& NotificationCenter::defaultCenter()
{
    static auto* center = new NotificationCenter; // lives for the process
    return *center;
}

std::shared_ptr<NotificationObserverToken> NotificationCenter::addObserver(std::optional<std::string> name,
    const void* sender, std::shared_ptr<OperationQueue> queue, Callback callback)
{
    auto token = std::make_shared<Token>();
    std::lock_guard lock(m_mutex);
    // The center stores just the token's address, so releasing the token does not end the
    // registration; removeObserver does.
    m_registrations.push_back(Registration { m_nextID++, token.get(), {}, false, std::move(name), sender,
        std::move(queue), std::make_shared<Callback>(std::move(callback)) });
    return token;
}

void NotificationCenter::addObserver(const std::shared_ptr<void>& observer, Callback callback,
    std::optional<std::string> name, const void* sender)
{
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(Registration { m_nextID++, observer.get(), observer, true, std::move(name),
        sender, nullptr, std::make_shared<Callback>(std::move(callback)) });
}

void NotificationCenter::removeObserver(const void* observerOrToken)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const Registration& r) { return r.owner == observerOrToken; });
}

void NotificationCenter::removeObserver(
    const void* observer, const std::optional<std::string>& name, const void* sender)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const Registration& r) {
        // An empty name or null sender here is a wildcard over the observer's registrations. Given
        // a name, a registration made for all names stays, since its empty name differs from the
        // one given.
        return r.owner == observer && (!name || r.name == name) && (!sender || r.sender == sender);
    });
}

void NotificationCenter::post(const Notification& notification)
{
    struct Delivery {
        std::shared_ptr<void> observer; // keeps a selector-style observer alive while it is called
        std::shared_ptr<OperationQueue> queue;
        // Shared with the registration, so the function outlives its removal by an earlier
        // callback of the same post.
        std::shared_ptr<Callback> callback;
    };
    std::vector<Delivery> deliveries;
    {
        std::lock_guard lock(m_mutex);
        // The weaklyHeld test matters: a token registration has an empty weak pointer, which also
        // reports expired and would be dropped at the first post.
        std::erase_if(
            m_registrations, [](const Registration& r) { return r.weaklyHeld && r.observer.expired(); });
        for (const auto& r : m_registrations) {
            if (r.name && *r.name != notification.name)
                continue;
            if (r.sender && r.sender != notification.object.get())
                continue;
            std::shared_ptr<void> observer;
            // The observer may die on another thread after the purge above, so the lock must be
            // checked again here.
            if (r.weaklyHeld && !(observer = r.observer.lock()))
                continue;
            deliveries.push_back(Delivery { std::move(observer), r.queue, r.callback });
        }
    }
    for (auto& delivery : deliveries) {
        if (delivery.queue)
            delivery.queue->addOperationAndWait([&] { (*delivery.callback)(notification); });
        else
            (*delivery.callback)(notification);
    }
}

void NotificationCenter::post(
    std::string name, std::shared_ptr<const void> sender, std::map<std::string, std::any> userInfo)
{
    post(Notification { std::move(name), std::move(sender), std::move(userInfo) });
}

std::size_t NotificationCenter::registrationCount() const
{
    std::lock_guard lock(m_mutex);
    return m_registrations.size();
}

} // namespace Foundation
