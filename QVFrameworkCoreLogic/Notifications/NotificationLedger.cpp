/*
 * Registers callbacks with the center and keeps the returned tokens, so that they can be removed
 * together. The shorter addObserver overloads end in the one that takes a queue, where the token
 * is stored.
 */
#include "QVFrameworkCoreLogic/Notifications/NotificationLedger.h"

#include <stdexcept>

namespace QVFrameworkCoreLogic {

std::shared_ptr<NotificationLedger> NotificationLedger::create(
    std::shared_ptr<NotificationCenterObserver> center)
{
    // Checked once here, since the other methods use the center without a check.
    if (!center)
        throw std::invalid_argument("NotificationLedger needs a notification center");
    return std::shared_ptr<NotificationLedger>(new NotificationLedger(std::move(center)));
}

NotificationLedger::~NotificationLedger()
{
    unregisterAllObservers();
}

void NotificationLedger::addObserver(const std::string& name, Callback callback)
{
    addObserver(name, nullptr, nullptr, std::move(callback));
}

void NotificationLedger::addObserver(const std::string& name, const void* sender, Callback callback)
{
    addObserver(name, sender, nullptr, std::move(callback));
}

void NotificationLedger::addObserver(const std::string& name, const void* sender,
    std::shared_ptr<Foundation::OperationQueue> queue, Callback callback)
{
    m_observers.push_back(m_center->addObserver(name, sender, std::move(queue), std::move(callback)));
}

void NotificationLedger::unregisterAllObservers()
{
    // Removal goes by raw pointer, so the tokens are let go of after the loop.
    for (const auto& token : m_observers)
        m_center->removeObserver(token.get());
    m_observers.clear();
}

} // namespace QVFrameworkCoreLogic
