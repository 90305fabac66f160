#pragma once

#include "Platform/Foundation/Runtime/OperationQueue.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Foundation {

// A posted notification. `object` is the sender (held while the notification is delivered); senders
// and observers are matched by identity.
struct Notification {
    std::string name;
    std::shared_ptr<const void> object;
    std::map<std::string, std::any> userInfo;
};

// The token a block-based registration returns; pass it to removeObserver to end the registration.
class NotificationObserverToken {
public:
    virtual ~NotificationObserverToken() = default;
};

// Delivers posted notifications to the observers registered for their name and sender. Delivery is
// synchronous: `post` returns after every matching callback has run, each on the poster's thread or,
// when the registration named a queue, on that queue. Callbacks run outside the center's lock, so
// they may register, remove or post freely.
//
// Selector-style observers are held weakly: one that goes away is skipped and dropped, as on the
// platform, so a forgotten removal can never call into a destroyed object.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Block-based registration. A name of none matches every notification; a sender of nullptr
    // matches every sender.
    std::shared_ptr<NotificationObserverToken> addObserver(std::optional<std::string> name,
        const void* sender, std::shared_ptr<OperationQueue> queue, Callback callback);

    // Selector-style registration for an observer object.
    void addObserver(const std::shared_ptr<void>& observer, Callback callback,
        std::optional<std::string> name, const void* sender);

    // Removes every registration of the given observer object or token.
    void removeObserver(const void* observerOrToken);
    // Removes the observer's registrations for a name (none: any) and a sender (nullptr: any).
    void removeObserver(const void* observer, const std::optional<std::string>& name, const void* sender);

    void post(const Notification& notification);
    void post(std::string name, std::shared_ptr<const void> sender = nullptr,
        std::map<std::string, std::any> userInfo = {});

    std::size_t registrationCount() const;

private:
    struct Registration {
        std::uint64_t id;
        const void* owner; // the token or the observer object: what removeObserver matches
        std::weak_ptr<void> observer; // selector-style only
        bool weaklyHeld;
        std::optional<std::string> name;
        const void* sender;
        std::shared_ptr<OperationQueue> queue;
        std::shared_ptr<Callback> callback;
    };

    mutable std::mutex m_mutex;
    std::vector<Registration> m_registrations;
    std::uint64_t m_nextID = 1;
};

} // namespace Foundation
