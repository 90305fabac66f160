#pragma once

#include "Platform/WatchConnectivity/SessionDelegate.h"
#include "Platform/WatchConnectivity/SessionTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Dispatch {
class Queue;
}

namespace WatchConnectivity {

// A watch connectivity session. There is no watch hardware here: a session talks to the counterpart
// session it is paired with in the same process (`pair`), which tests and the host drive as the
// watch. Whether this device supports watch sessions at all is a process-wide setting, off until
// the host or a test turns it on.
//
// Like the platform's, a session calls its delegate, reply handlers and error handlers on its own
// serial queue, never on the caller's thread; messages arrive in the order they were sent.
// Activation completes at once (the delegate hears of it afterwards). A session is reachable while
// it and its counterpart are activated and the two are connected. Any member may be called from
// any thread.
class Session : public std::enable_shared_from_this<Session> {
    struct Token {
        explicit Token() = default;
    };

public:
    static bool isSupported();
    static void setSupported(bool supported);

    // The process's default session (the phone's).
    static const std::shared_ptr<Session>& default_();
    // A session of its own: a watch's, or a phone's for a test.
    static std::shared_ptr<Session> create(std::string name);
    Session(Token, std::string name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Links two sessions both ways, connected; each leaves any counterpart it had.
    static void pair(const std::shared_ptr<Session>& phone, const std::shared_ptr<Session>& watch);
    // Leaves the counterpart (both sides).
    void unpair();
    // Out of range and back, for both sides of the pair.
    void setConnected(bool connected);

    const std::string& name() const { return m_name; }

    // Held weakly.
    std::shared_ptr<SessionDelegate> delegate() const;
    void setDelegate(std::weak_ptr<SessionDelegate> delegate);

    void activate();
    ActivationState activationState() const;
    bool isPaired() const;
    bool isReachable() const;

    // Sends a message to the counterpart. With a reply handler the counterpart's delegate gets a
    // handler to answer with, and the reply comes back to `replyHandler`; without one, the message
    // alone is delivered. A failure (not activated, not reachable, nobody to deliver to, no reply)
    // goes to `errorHandler`, when given.
    void sendMessage(Message message, ReplyHandler replyHandler, ErrorHandler errorHandler);

    // Waits until every callback this session has queued so far has run (tests).
    void drain() const;

private:
    struct ReplyState;

    std::shared_ptr<Session> counterpart() const;
    // Whether this session is activated and connected; the counterpart's activation is checked by
    // the caller, without holding this session's lock.
    bool isActivatedAndConnected() const;
    void notifyReachabilityIfChanged(bool wasReachable);
    void fail(ErrorHandler errorHandler, ErrorCode code);
    void deliver(std::shared_ptr<Session> sender, Message message, ReplyHandler replyHandler,
        ErrorHandler errorHandler);

    const std::string m_name;
    const std::shared_ptr<Dispatch::Queue> m_queue;
    mutable std::mutex m_mutex;
    std::weak_ptr<SessionDelegate> m_delegate;
    // Written under the lock, with the counterpart; read without it (the engine asks after every
    // key whether there is a watch to tell).
    std::atomic<ActivationState> m_activationState = ActivationState::notActivated;
    std::weak_ptr<Session> m_counterpart;
    std::atomic<bool> m_connected = false;
};

} // namespace WatchConnectivity
