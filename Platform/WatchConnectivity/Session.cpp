/*
 * Links two sessions in one process and passes messages between them, each session running its
 * callbacks on a queue of its own. sendMessage checks the state and queues deliver on the
 * receiver's queue; the reply or the error then comes back on the sender's queue. Pairing,
 * connection and activation changes go through changingReachability, which compares reachability
 * before and after and informs the delegates. A session's mutex guards its links and is held only
 * briefly, never while a delegate or handler runs.
 */
#include "Platform/WatchConnectivity/Session.h"

#include "Platform/Dispatch/Queue.h"

#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

namespace WatchConnectivity {

namespace {

// False until setSupported is called; one flag serves all sessions.
std::atomic<bool> s_supported { false };

} // namespace

// What the receiver answers through: the first reply goes back to the sender's reply handler on the
// sender's queue; a handler dropped without a reply tells the sender's error handler instead.
struct Session::ReplyState {
    ReplyState(std::shared_ptr<Session> sender, ReplyHandler replyHandler, ErrorHandler errorHandler)
        : sender(std::move(sender))
        , replyHandler(std::move(replyHandler))
        , errorHandler(std::move(errorHandler))
    { }
    // Runs when the last copy of the reply closure is gone, as deliver's closure shares ownership
    // of this state. The sender is held strongly, so its queue is still there to carry the error.
    ~ReplyState()
    {
        if (!answered.load())
            sender->fail(std::move(errorHandler), ErrorCode::messageReplyFailed);
    }
    ReplyState(const ReplyState&) = delete;
    ReplyState& operator=(const ReplyState&) = delete;

    void reply(const Message& message)
    {
        // The exchange is atomic, so of several replies, even from different threads, one wins and
        // the others are ignored. It also keeps the destructor from reporting an error afterwards.
        if (answered.exchange(true))
            return;
        sender->m_queue->async([handler = replyHandler, message] { handler(message); });
    }

    std::shared_ptr<Session> sender;
    ReplyHandler replyHandler;
    ErrorHandler errorHandler;
    std::atomic<bool> answered { false };
};

bool Session::isSupported()
{
    return s_supported.load();
}

void Session::setSupported(bool supported)
{
    s_supported.store(supported);
}

const std::shared_ptr<Session>& Session::default_()
{
    static const std::shared_ptr<Session> session = create("default");
    return session;
}

// Sessions must be owned by a shared_ptr, because sending, pairing and notifying call
// shared_from_this.
std::shared_ptr<Session> Session::create(std::string name)
{
    return std::make_shared<Session>(Token {}, std::move(name));
}

Session::Session(Token, std::string name)
    : m_name(std::move(name))
    , m_queue(Dispatch::Queue::create("watchconnectivity.session." + m_name))
{ }

Session::~Session() = default;

// The session does not keep its delegate alive. The result is null once the delegate is gone;
// otherwise it holds the delegate for as long as the caller keeps the pointer.
std::shared_ptr<SessionDelegate> Session::delegate() const
{
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

void Session::setDelegate(std::weak_ptr<SessionDelegate> delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<Session> Session::counterpart() const
{
    std::lock_guard lock(m_mutex);
    return m_counterpart.lock();
}

ActivationState Session::activationState() const
{
    return m_activationState;
}

bool Session::isPaired() const
{
    return counterpart() != nullptr;
}

bool Session::isActivatedAndConnected() const
{
    return m_activationState == ActivationState::activated && m_connected;
}

bool Session::isReachable() const
{
    // One lock at a time, so two sessions asking about each other never wait on each other.
    if (!isActivatedAndConnected())
        return false;
    // Both ends must be activated and connected, and the peer must point back here. While pair has
    // set only one of the two links, neither end counts as reachable.
    auto peer = counterpart();
    return peer && peer->isActivatedAndConnected() && peer->counterpart().get() == this;
}

void Session::notifyReachabilityIfChanged(bool wasReachable)
{
    if (isReachable() == wasReachable)
        return;
    // The delegate is looked up when the block runs, not when it is queued, so one set in between
    // gets the call. Capturing self keeps the session alive until then.
    m_queue->async([self = shared_from_this()] {
        if (auto delegate = self->delegate())
            delegate->sessionReachabilityDidChange(*self);
    });
}

namespace {

// Runs `change` and tells every session whose reachability it changed.
template<class Change>
void changingReachability(
    std::vector<std::shared_ptr<Session>> sessions, Change&& change, void (Session::*notify)(bool))
{
    // All the old values are taken before the change, since it can alter both ends at once. Null
    // sessions are allowed: they record false and are skipped later. No session mutex may be held
    // here, because isReachable locks it.
    std::vector<bool> before;
    before.reserve(sessions.size());
    for (const auto& session : sessions)
        before.push_back(session && session->isReachable());
    change();
    for (std::size_t index = 0; index < sessions.size(); ++index) {
        if (sessions[index])
            (sessions[index].get()->*notify)(before[index]);
    }
}

} // namespace

void Session::pair(const std::shared_ptr<Session>& phone, const std::shared_ptr<Session>& watch)
{
    auto formerOfPhone = phone->counterpart();
    auto formerOfWatch = watch->counterpart();
    changingReachability(
        { phone, watch, formerOfPhone, formerOfWatch },
        [&] {
            // The old links must go before the new ones are set. When the same two are paired
            // again, the phone's former partner is the watch itself, and the reverse order would
            // wipe the link just made.
            for (const auto& former : { formerOfPhone, formerOfWatch }) {
                if (former) {
                    std::lock_guard lock(former->m_mutex);
                    former->m_counterpart.reset();
                    former->m_connected = false;
                }
            }
            // Each mutex is released before the next is taken, so two calls that name the sessions
            // in opposite order cannot deadlock. A new pair starts out connected.
            for (const auto& [session, other] : { std::pair { phone, watch }, std::pair { watch, phone } }) {
                std::lock_guard lock(session->m_mutex);
                session->m_counterpart = other;
                session->m_connected = true;
            }
        },
        &Session::notifyReachabilityIfChanged);
}

void Session::unpair()
{
    // The peer is fetched before the links are cleared; afterwards it could no longer be found to
    // clear its side and notify it. Without a peer, only this session is reset.
    auto self = shared_from_this();
    auto peer = counterpart();
    changingReachability(
        { self, peer },
        [&] {
            for (const auto& session : { self, peer }) {
                if (session) {
                    std::lock_guard lock(session->m_mutex);
                    session->m_counterpart.reset();
                    session->m_connected = false;
                }
            }
        },
        &Session::notifyReachabilityIfChanged);
}

void Session::setConnected(bool connected)
{
    auto self = shared_from_this();
    auto peer = counterpart();
    // The connection belongs to a pair, so without a counterpart the call changes nothing. With
    // one, both ends get the same value.
    if (!peer)
        return;
    changingReachability(
        { self, peer },
        [&] {
            for (const auto& session : { self, peer }) {
                std::lock_guard lock(session->m_mutex);
                session->m_connected = connected;
            }
        },
        &Session::notifyReachabilityIfChanged);
}

void Session::activate()
{
    auto self = shared_from_this();
    // The counterpart is included because activating this end can make the other reachable as
    // well. A change of reachability is queued here, ahead of the activation callback below, which
    // is queued on every call, even if the session was already activated.
    changingReachability(
        { self, counterpart() },
        [&] {
            std::lock_guard lock(m_mutex);
            m_activationState = ActivationState::activated;
        },
        &Session::notifyReachabilityIfChanged);
    m_queue->async([self] {
        if (auto delegate = self->delegate())
            delegate->sessionActivationDidComplete(*self, ActivationState::activated, std::nullopt);
    });
}

// The handler is not run inside the caller but queued on this session's queue, so a sendMessage
// that fails at once still reports later. An empty handler drops the error.
void Session::fail(ErrorHandler errorHandler, ErrorCode code)
{
    if (!errorHandler)
        return;
    m_queue->async([errorHandler = std::move(errorHandler), code] { errorHandler(sessionError(code)); });
}

void Session::sendMessage(Message message, ReplyHandler replyHandler, ErrorHandler errorHandler)
{
    // Tested before reachability, since an inactive session is never reachable and the sender
    // would otherwise get notReachable instead of the more exact code.
    if (activationState() != ActivationState::activated) {
        fail(std::move(errorHandler), ErrorCode::sessionNotActivated);
        return;
    }
    auto peer = counterpart();
    if (!peer || !isReachable()) {
        fail(std::move(errorHandler), ErrorCode::notReachable);
        return;
    }
    // The block holds both sessions strongly, so they live until the message is delivered. It is
    // mutable so that the captured values can be moved on into deliver.
    peer->m_queue->async(
        [peer, sender = shared_from_this(), message = std::move(message),
            replyHandler = std::move(replyHandler), errorHandler = std::move(errorHandler)]() mutable {
            peer->deliver(
                std::move(sender), std::move(message), std::move(replyHandler), std::move(errorHandler));
        });
}

void Session::deliver(
    std::shared_ptr<Session> sender, Message message, ReplyHandler replyHandler, ErrorHandler errorHandler)
{
    // The local pointer keeps the delegate alive during the call. If it went away after the
    // message was queued, the sender learns of it through deliveryFailed.
    auto delegate = this->delegate();
    if (!delegate) {
        sender->fail(std::move(errorHandler), ErrorCode::deliveryFailed);
        return;
    }
    // Without a reply handler the delegate gets the overload that takes no reply, and the error
    // handler is dropped, as no reply is awaited.
    if (!replyHandler) {
        delegate->sessionDidReceiveMessage(*this, message);
        return;
    }
    // The delegate may keep the closure and answer later. Its copies share one state, so the
    // messageReplyFailed error comes only when the last copy goes without an answer.
    auto state
        = std::make_shared<ReplyState>(std::move(sender), std::move(replyHandler), std::move(errorHandler));
    delegate->sessionDidReceiveMessage(
        *this, message, [state = std::move(state)](const Message& reply) { state->reply(reply); });
}

void Session::drain() const
{
    // Returns after an empty block has run on this session's queue; the counterpart's queue is not
    // waited for. A message with a reply runs first on the receiver's queue and then on the
    // sender's, so the receiver is the one to drain first.
    m_queue->sync([] {});
}

} // namespace WatchConnectivity
