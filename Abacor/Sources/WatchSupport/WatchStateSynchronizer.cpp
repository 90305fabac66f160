/*
 * Carries the engine state over a watch session in both directions. Pushes and answers to requests
 * leave through prepareStateData, which archives what the delegate returns; data from a pull reply
 * or a message passes through handleStateData to applyStateData, which unarchives it for the
 * delegate. The closures that come back to this object hold it weakly, so a synchronizer destroyed
 * meanwhile is not touched. m_pushIsQueued merges push requests and m_lastPush spaces them out. A
 * delegate has to be set before a state can be sent or applied.
 */
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"

#include "Abacor/Shared/LogBridge.h"
#include "Abacor/Shared/QVDispatchTools.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizerDelegate.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <exception>
#include <string>

namespace Abacor {

using WatchConnectivity::Message;

std::shared_ptr<WatchStateSynchronizer> WatchStateSynchronizer::create()
{
    return create(WatchConnectivity::Session::default_());
}

std::shared_ptr<WatchStateSynchronizer> WatchStateSynchronizer::create(
    std::shared_ptr<WatchConnectivity::Session> session)
{
    return std::make_shared<WatchStateSynchronizer>(Token {}, std::move(session));
}

// Reachable for make_shared, while the private Token keeps outside callers on create(). The object
// has to be owned by a shared_ptr: without one weak_from_this gives an empty pointer and the
// closures would do nothing.
WatchStateSynchronizer::WatchStateSynchronizer(Token, std::shared_ptr<WatchConnectivity::Session> session)
    : m_session(std::move(session))
{ }

WatchStateSynchronizer::WatchStateSynchronizer()
    : m_session(WatchConnectivity::Session::default_())
{ }

WatchStateSynchronizer::~WatchStateSynchronizer() = default;

void WatchStateSynchronizer::activateSessionWithDelegate(
    std::weak_ptr<WatchConnectivity::SessionDelegate> delegate)
{
    if (!WatchConnectivity::Session::isSupported())
        return;
    // The delegate goes in before activation, so that it is in place for what the session reports.
    // The pull comes last, and sends nothing if the watch is not reachable at that moment.
    m_session->setDelegate(std::move(delegate));
    m_session->activate();
    pullAbacorState();
}

void WatchStateSynchronizer::pullAbacorState()
{
    if (!m_session->isReachable())
        return;
    std::weak_ptr<WatchStateSynchronizer> weakSelf = weak_from_this();
    m_session->sendMessage(
        Message { { std::string(requestAbacorStateKey), "YES" } },
        [weakSelf](const Message& reply) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            auto entry = reply.find(abacorStateKey);
            // A peer without a state answers with an empty message (see prepareStateData), so a
            // missing key is no error.
            if (entry == reply.end())
                return;
            if (auto* data = entry->second.get<Foundation::Data>())
                self->handleStateData(*data);
            else
                LogBridge::error("The received abacor state is not data");
        },
        [](const Foundation::Error&) { LogBridge::error("Pull abacor state failed"); });
}

void WatchStateSynchronizer::pushAbacorState()
{
    // The flag goes up before the closure is handed over, because sendQueuedPush takes it down;
    // raised afterwards, it could stay up with nothing queued and block later pushes.
    if (m_pushIsQueued || !m_session->isReachable())
        return;
    // The keys that come before the queued push runs share it, and it archives the state as it
    // stands when it runs.
    m_pushIsQueued = true;
    std::weak_ptr<WatchStateSynchronizer> weakSelf = weak_from_this();
    auto send = [weakSelf] {
        if (auto self = weakSelf.lock())
            self->sendQueuedPush();
    };
    // With the last push at 0 ms, a key at 30 ms schedules one for 100 ms, and keys at 50 and 80
    // ms join it. A key at 250 ms goes to the main queue without delay. The deadline counts from
    // the last push, not from the key.
    if (!m_lastPush || Dispatch::Clock::now() - *m_lastPush >= pushInterval)
        QVDispatchTools::onMain(std::move(send));
    else
        Dispatch::Queue::main()->asyncAfter(*m_lastPush + pushInterval, std::move(send));
}

void WatchStateSynchronizer::sendQueuedPush()
{
    // Cleared before the early returns below; otherwise one unreachable moment would leave the
    // flag set and stop all later pushes.
    m_pushIsQueued = false;
    if (!m_session->isReachable())
        return;
    // An engine that went away meanwhile has nothing to send.
    Message message = prepareStateData();
    if (message.empty())
        return;
    // Set only when there is something to send, so an empty attempt does not hold back the next
    // push. A send that fails later still counts towards the interval.
    m_lastPush = Dispatch::Clock::now();
    m_session->sendMessage(
        std::move(message), [](const Message&) {},
        [](const Foundation::Error&) { LogBridge::error("Push abacor state failed"); });
}

void WatchStateSynchronizer::handleMessage(
    const Message& message, WatchConnectivity::ReplyHandler replyHandler)
{
    // Only the presence of the key matters, not its value. A message that holds both keys is
    // treated as a request, and its state is not read.
    if (message.contains(requestAbacorStateKey)) {
        if (!replyHandler)
            return;
        std::weak_ptr<WatchStateSynchronizer> weakSelf = weak_from_this();
        // The state is the engine's: it is read on the main thread, and the reply sent from there.
        QVDispatchTools::onMain([weakSelf, replyHandler = std::move(replyHandler)] {
            auto self = weakSelf.lock();
            // The reply goes out even when the synchronizer is gone, as an empty message, so the
            // peer still gets an answer.
            replyHandler(self ? self->prepareStateData() : Message {});
        });
        return;
    }
    auto entry = message.find(abacorStateKey);
    if (entry == message.end())
        return;
    if (auto* data = entry->second.get<Foundation::Data>())
        handleStateData(*data);
    else
        LogBridge::error("The received abacor state is not data");
}

Message WatchStateSynchronizer::prepareStateData()
{
    Message message;
    auto delegate = this->delegate();
    auto state = delegate ? delegate->watchStateSynchronizerRetrieveAbacorState() : nullptr;
    if (!state)
        return message;
    try {
        // The entry is added only once archiving has succeeded, so an exception leaves the message
        // empty, which callers take as nothing to send.
        message.emplace(std::string(abacorStateKey), Foundation::KeyedArchiver::archivedData(state));
    } catch (const std::exception& error) {
        LogBridge::error(error.what());
    }
    return message;
}

void WatchStateSynchronizer::handleStateData(Foundation::Data data)
{
    // Reading builds engine objects, which belong to the main thread, so it happens there too.
    std::weak_ptr<WatchStateSynchronizer> weakSelf = weak_from_this();
    // The closure owns the bytes, since it may run after this call has returned.
    QVDispatchTools::onMain([weakSelf, data = std::move(data)] {
        if (auto self = weakSelf.lock())
            self->applyStateData(data);
    });
}

void WatchStateSynchronizer::applyStateData(const Foundation::Data& data)
{
    std::shared_ptr<QVAbacorState> state;
    try {
        state = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
            data, QVAbacorState::archiveClasses());
    } catch (const std::exception& error) {
        LogBridge::error(error.what());
        return;
    }
    auto delegate = this->delegate();
    if (!state || !delegate)
        return;
    // The state is handed over before the broadcast, so that the broadcast follows whatever the
    // delegate made of it.
    delegate->watchStateSynchronizerSetAbacorState(*this, std::move(state));
    delegate->watchStateSynchronizerBroadcastCurrentValue(*this);
}

} // namespace Abacor
