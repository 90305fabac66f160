#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/WatchConnectivity/Session.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace Abacor {

class WatchStateSynchronizerDelegate;

// Keeps the engine state of the phone and of a paired watch alike, over a watch connectivity session
// (the default one unless given). The engine makes one, is its delegate, and asks it to push the
// archived state after every key press; the host activates the session through it, which also asks
// the watch for its state, and forwards every message from the watch to handleMessage.
//
// Pushes are coalesced, so that typing does not archive the whole state at every key: at most one
// push per turn of the main queue, and at most one per pushInterval (0.1 s on the dispatch clock).
// The first key after a quiet interval is pushed at the end of its turn; keys that follow within
// the interval wait for one trailing push at its end. A push always carries the state as it is when
// it is sent, so the watch ends with the state of the last key, at most one interval late. A
// tenth of a second is about where a person stops seeing a change as immediate; it also bounds the
// traffic to ten states a second however fast keys arrive.
//
// Messages: {"requestAbacorState": "YES"} asks the peer for its state; {"abacorState": data} carries
// the keyed archive of a state (empty when there is none to give), both as the answer to a request
// and as a push. A request is answered at once, whatever pushes wait. A received state is read with
// the state archive's own classes only and handed to the delegate on the main thread, whose rule
// (the newer state wins) decides; the broadcast follows. Nothing is retried: whatever is not
// reachable at the moment of sending is not sent, and the next key press sends the state again.
// Failures are logged through LogBridge; nothing here throws.
class ABACOR_EXPORT WatchStateSynchronizer : public Foundation::Object,
                                             public std::enable_shared_from_this<WatchStateSynchronizer> {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view requestAbacorStateKey = "requestAbacorState";
    static constexpr std::string_view abacorStateKey = "abacorState";
    // The shortest time between two pushes.
    static constexpr Dispatch::Duration pushInterval = std::chrono::milliseconds(100);

    // Over the default session.
    static std::shared_ptr<WatchStateSynchronizer> create();
    static std::shared_ptr<WatchStateSynchronizer> create(
        std::shared_ptr<WatchConnectivity::Session> session);
    WatchStateSynchronizer(Token, std::shared_ptr<WatchConnectivity::Session> session);
    ~WatchStateSynchronizer() override;

    // Held weakly.
    std::shared_ptr<WatchStateSynchronizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WatchStateSynchronizerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    const std::shared_ptr<WatchConnectivity::Session>& session() const { return m_session; }

    // Only where watch sessions are supported: the session gets the host's delegate, is activated,
    // and the watch is asked for its state.
    void activateSessionWithDelegate(std::weak_ptr<WatchConnectivity::SessionDelegate> delegate);
    // Asks a reachable watch for its state; the reply's state is read and handed over as any received
    // state. Main thread.
    void pullAbacorState();
    // When the watch is reachable at this moment, queues a push of the delegate's archived state:
    // on the main queue, or, when the last push went out less than pushInterval ago, for the end of
    // that interval; otherwise nothing. Pushes asked for before the queued one runs join it. The
    // queued push archives the state as it is when it runs and is sent when the watch is still
    // reachable then and the delegate still has a state. Main thread.
    virtual void pushAbacorState();
    // A message from the watch, with the reply handler the session gave with it (may be empty). A
    // request is answered with the state message, prepared on the main thread; a state is read and
    // handed over; anything else is ignored. Any thread.
    void handleMessage(
        const WatchConnectivity::Message& message, WatchConnectivity::ReplyHandler replyHandler);
    // The state message of the delegate's current state. Main thread. The empty message (no key)
    // without a delegate or a state, or when the archiving fails (logged).
    WatchConnectivity::Message prepareStateData();
    // Reads a state from `data` and, when it reads, hands it to the delegate and broadcasts, on the
    // main thread. Any thread. Data that does not read is logged and dropped.
    void handleStateData(Foundation::Data data);

protected:
    // Over the default session (for synchronizers of tests and tools that override the push).
    WatchStateSynchronizer();

private:
    // On the main thread: read, hand over, broadcast.
    void applyStateData(const Foundation::Data& data);
    // The queued push, on the main queue.
    void sendQueuedPush();

    std::weak_ptr<WatchStateSynchronizerDelegate> m_delegate;
    const std::shared_ptr<WatchConnectivity::Session> m_session;
    bool m_pushIsQueued = false;
    // When the last push was sent; none before the first.
    std::optional<Dispatch::TimePoint> m_lastPush;
};

} // namespace Abacor
