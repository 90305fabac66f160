#pragma once

#include "Platform/WatchConnectivity/SessionTypes.h"

#include <optional>

namespace WatchConnectivity {

class Session;

// What a session tells its delegate, always on the session's own queue (never the main thread).
// Every member has a default that does nothing; a delegate that does not take the reply handler of
// a message drops it, and the sender learns that no reply will come.
class SessionDelegate {
public:
    virtual ~SessionDelegate() = default;

    virtual void sessionActivationDidComplete(
        Session& session, ActivationState state, const std::optional<Foundation::Error>& error)
    {
        (void)session, (void)state, (void)error;
    }
    virtual void sessionReachabilityDidChange(Session& session) { (void)session; }
    // A message sent without a reply handler.
    virtual void sessionDidReceiveMessage(Session& session, const Message& message)
    {
        (void)session, (void)message;
    }
    // A message whose sender waits for a reply: call `replyHandler` once (from any thread).
    virtual void sessionDidReceiveMessage(Session& session, const Message& message, ReplyHandler replyHandler)
    {
        (void)session, (void)message, (void)replyHandler;
    }

protected:
    SessionDelegate() = default;
};

} // namespace WatchConnectivity
