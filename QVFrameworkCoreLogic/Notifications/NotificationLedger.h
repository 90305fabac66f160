#pragma once

#include "QVFrameworkCoreLogic/Notifications/NotificationCenterObserver.h"

#include <memory>
#include <string>
#include <vector>

namespace QVFrameworkCoreLogic {

// Keeps the tokens of block-based notification observers for its owner and removes them all, in
// registration order, on request or when it is released, so no callback registered through it
// outlives it. It has no lock: registration and removal come from one thread at a time (its owner's);
// the callbacks run wherever the center and queue deliver them.
class NotificationLedger {
public:
    using Callback = NotificationCenterObserver::Callback;

    static std::shared_ptr<NotificationLedger> create(std::shared_ptr<NotificationCenterObserver> center);
    ~NotificationLedger();
    NotificationLedger(const NotificationLedger&) = delete;
    NotificationLedger& operator=(const NotificationLedger&) = delete;

    // Each call adds one registration, also for a name already registered. Without a sender, every
    // sender matches (nullptr: none); without a queue, the callback runs on the posting thread.
    void addObserver(const std::string& name, Callback callback);
    void addObserver(const std::string& name, const void* sender, Callback callback);
    void addObserver(const std::string& name, const void* sender,
        std::shared_ptr<Foundation::OperationQueue> queue, Callback callback);

    // Removes every kept registration; the ledger may register again afterwards.
    void unregisterAllObservers();

private:
    explicit NotificationLedger(std::shared_ptr<NotificationCenterObserver> center)
        : m_center(std::move(center))
    { }

    const std::shared_ptr<NotificationCenterObserver> m_center;
    std::vector<std::shared_ptr<Foundation::NotificationObserverToken>> m_observers;
};

} // namespace QVFrameworkCoreLogic
