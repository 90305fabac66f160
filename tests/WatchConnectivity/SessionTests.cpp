// The watch-session stand-in: activation, reachability, messages with and without replies, failures,
// and delivery on the sessions' own threads.
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/WatchConnectivity/Session.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace WatchConnectivity;
using Dispatch::MainLoop;

namespace {

// Records what a session tells it; answers requests with {"echo": <the message's "text">} unless
// told to keep the reply handler without calling it.
class RecordingDelegate final : public SessionDelegate {
public:
    // Delegate calls arrive on a session's own thread while the test reads from its own, so each
    // record is made under the mutex.
    void sessionActivationDidComplete(
        Session&, ActivationState state, const std::optional<Foundation::Error>&) override
    {
        std::lock_guard lock(m_mutex);
        activations.push_back(state);
    }
    void sessionReachabilityDidChange(Session& session) override
    {
        std::lock_guard lock(m_mutex);
        reachability.push_back(session.isReachable());
    }
    void sessionDidReceiveMessage(Session&, const Message& message) override
    {
        std::lock_guard lock(m_mutex);
        received.push_back(text(message));
        threads.push_back(std::this_thread::get_id());
    }
    // The lock is confined to the recording, so the delegate's mutex is not held while the reply
    // handler runs. With dropReplies set, the handler is destroyed on return without having been
    // called, which the sender sees as messageReplyFailed.
    void sessionDidReceiveMessage(Session&, const Message& message, ReplyHandler replyHandler) override
    {
        {
            std::lock_guard lock(m_mutex);
            received.push_back(text(message));
            threads.push_back(std::this_thread::get_id());
        }
        if (dropReplies)
            return;
        replyHandler(Message { { "echo", text(message) } });
        replyHandler(Message { { "echo", "twice" } }); // a second reply is not sent
    }

    // Takes the field by reference and copies it under the lock, so the caller gets a stable
    // snapshot. Pass a field of this same delegate, since the lock guards no other.
    template<class T> T read(const T& field) const
    {
        std::lock_guard lock(m_mutex);
        return field;
    }
    // Gives an empty string both when the key is missing and when its value is not a string.
    static std::string text(const Message& message)
    {
        auto entry = message.find("text");
        if (entry == message.end())
            return "";
        auto* text = entry->second.get<std::string>();
        return text ? *text : "";
    }

    // Read without the mutex, so set it before a message is sent.
    bool dropReplies = false;
    std::vector<ActivationState> activations;
    std::vector<bool> reachability;
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;

private:
    mutable std::mutex m_mutex;
};

// What came back to the sender, and on which thread.
struct Outcome {
    // Moves the echoed value under "text" so that the delegate's text() can extract it: {"echo":
    // "ping"} becomes {"text": "ping"} and is stored as "ping". A message without "echo" is read
    // as it is.
    void reply(const Message& message)
    {
        std::lock_guard lock(mutex);
        replies.push_back(RecordingDelegate::text(
            message.contains("echo") ? Message { { "text", message.at("echo") } } : message));
        thread = std::this_thread::get_id();
    }
    void error(const Foundation::Error& error)
    {
        std::lock_guard lock(mutex);
        errors.push_back(error.code());
        domain = error.domain();
        thread = std::this_thread::get_id();
    }
    // Counts replies and errors together, so a wait for 1 ends whichever way the message turns
    // out; the test then checks which one it was.
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return replies.size() + errors.size();
    }
    // Both handlers capture this, so the Outcome has to outlive any call still to come. The tests
    // drain the sessions before it goes out of scope.
    ReplyHandler replyHandler()
    {
        return [this](const Message& message) { reply(message); };
    }
    ErrorHandler errorHandler()
    {
        return [this](const Foundation::Error& failure) { error(failure); };
    }

    std::mutex mutex;
    std::vector<std::string> replies;
    std::vector<std::int64_t> errors;
    // The domain and the thread hold just the latest callback's values, unlike the two lists
    // above.
    std::string domain;
    std::thread::id thread;
};

class SessionTests : public testing::Test {
public:
    void SetUp() override { startAfresh(); }
    // New sessions, each with a delegate of its own: each test, and each case of a table.
    void startAfresh()
    {
        m_phone = Session::create("phone");
        m_watch = Session::create("watch");
        m_phoneDelegate = std::make_shared<RecordingDelegate>();
        m_watchDelegate = std::make_shared<RecordingDelegate>();
        m_phone->setDelegate(m_phoneDelegate);
        m_watch->setDelegate(m_watchDelegate);
    }
    void pairAndActivate()
    {
        Session::pair(m_phone, m_watch);
        m_phone->activate();
        m_watch->activate();
    }
    static Message text(const std::string& value) { return Message { { "text", value } }; }

    // Public because the table of failure cases reaches these through a SessionTests reference. A
    // test body belongs to a derived class, which may not use protected members through a
    // reference to its base.
    std::shared_ptr<Session> m_phone;
    std::shared_ptr<Session> m_watch;
    std::shared_ptr<RecordingDelegate> m_phoneDelegate;
    std::shared_ptr<RecordingDelegate> m_watchDelegate;
};

} // namespace

TEST_F(SessionTests, SupportIsOffUntilTurnedOn)
{
    EXPECT_FALSE(Session::isSupported());
    Session::setSupported(true);
    EXPECT_TRUE(Session::isSupported());
    // The flag is static and so shared by the whole process; it is put back to off for the tests
    // that follow.
    Session::setSupported(false);
    EXPECT_EQ(Session::default_(), Session::default_());
    EXPECT_FALSE(Session::default_()->isReachable());
}

TEST_F(SessionTests, ReachableOnlyWhilePairedActivatedAndConnected)
{
    EXPECT_FALSE(m_phone->isReachable());
    Session::pair(m_phone, m_watch);
    EXPECT_TRUE(m_phone->isPaired());
    m_phone->activate();
    EXPECT_EQ(m_phone->activationState(), ActivationState::activated);
    EXPECT_FALSE(m_phone->isReachable()); // the watch is not activated yet
    m_watch->activate();
    EXPECT_TRUE(m_phone->isReachable());
    EXPECT_TRUE(m_watch->isReachable());
    m_watch->setConnected(false);
    EXPECT_FALSE(m_phone->isReachable());
    // The watch cut the link and the phone restores it: the connection belongs to the pair, not to
    // one side. Unpairing from the watch likewise ends the pairing for the phone.
    m_phone->setConnected(true);
    EXPECT_TRUE(m_phone->isReachable());
    m_watch->unpair();
    EXPECT_FALSE(m_phone->isReachable());
    EXPECT_FALSE(m_phone->isPaired());

    // Each change is told once, in order (the delegate reads the reachability when it hears of it,
    // so it sees the latest).
    m_phone->drain();
    // The four changes are on when the watch activates, off and on with the connection, and off at
    // the unpairing. Activating the phone alone changes nothing.
    EXPECT_EQ(m_phoneDelegate->read(m_phoneDelegate->reachability).size(), 4u);
    EXPECT_EQ(m_phoneDelegate->read(m_phoneDelegate->activations),
        std::vector<ActivationState> { ActivationState::activated });
}

TEST_F(SessionTests, AMessageWithAReplyHandlerIsAnsweredOnTheSendersThread)
{
    pairAndActivate();
    Outcome outcome;
    m_phone->sendMessage(text("ping"), outcome.replyHandler(), outcome.errorHandler());
    ASSERT_TRUE(MainLoop::runUntil([&] { return outcome.count() == 1; }));
    // The wait ends at the first reply, while the watch's delegate may still be making its second
    // call. Draining the watch lets that call finish, and draining the phone again lets anything
    // it queued there show up in the replies.
    m_phone->drain();
    m_watch->drain();
    m_phone->drain();
    // Locked after the drains, because reply() and error() need this mutex on a session's thread;
    // holding it while waiting for that thread could block both.
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.replies, std::vector<std::string> { "ping" });
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    auto received = m_watchDelegate->read(m_watchDelegate->received);
    EXPECT_EQ(received, std::vector<std::string> { "ping" });
    EXPECT_NE(m_watchDelegate->read(m_watchDelegate->threads).front(), std::this_thread::get_id());
}

TEST_F(SessionTests, MessagesWithoutReplyArriveInOrder)
{
    pairAndActivate();
    std::vector<std::string> sent;
    for (int index = 0; index < 50; ++index) {
        sent.push_back(std::to_string(index));
        m_phone->sendMessage(text(sent.back()), nullptr, nullptr);
    }
    // Waits for the count first, then compares the whole lists, "0" to "49", so a message out of
    // place fails the test.
    ASSERT_TRUE(
        MainLoop::runUntil([&] { return m_watchDelegate->read(m_watchDelegate->received).size() == 50; }));
    EXPECT_EQ(m_watchDelegate->read(m_watchDelegate->received), sent);
}

TEST_F(SessionTests, FailuresReachTheErrorHandler)
{
    // The arranging function takes the fixture as an argument and looks up the sessions when it
    // runs, since startAfresh() replaces them for each case.
    struct Case {
        const char* name;
        std::function<void(SessionTests&)> arrange;
        ErrorCode expected;
    };
    // The first case is neither activated nor paired and expects sessionNotActivated, so
    // activation is checked ahead of reachability. The last two start from a reachable pair: in
    // one the watch has no delegate to receive the message, in the other the message arrives but
    // its reply handler is let go uncalled.
    const Case cases[] = {
        { "not activated", [](SessionTests&) {}, ErrorCode::sessionNotActivated },
        { "not reachable", [](SessionTests& test) { test.m_phone->activate(); }, ErrorCode::notReachable },
        { "no delegate on the other side",
            [](SessionTests& test) {
                test.pairAndActivate();
                test.m_watch->setDelegate({});
            },
            ErrorCode::deliveryFailed },
        { "reply handler dropped",
            [](SessionTests& test) {
                test.pairAndActivate();
                test.m_watchDelegate->dropReplies = true;
            },
            ErrorCode::messageReplyFailed },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // SetUp() runs once for the whole test, so without this an activated phone or a dropped
        // reply would carry over into the next case. It comes before arrange, which changes the
        // new sessions.
        startAfresh();
        each.arrange(*this);
        Outcome outcome;
        m_phone->sendMessage(text("ping"), outcome.replyHandler(), outcome.errorHandler());
        ASSERT_TRUE(MainLoop::runUntil([&] { return outcome.count() == 1; }));
        // Lets late callbacks finish while the Outcome they point to still exists; it is destroyed
        // at the end of each pass.
        m_watch->drain();
        m_phone->drain();
        std::lock_guard lock(outcome.mutex);
        // Comparing the whole list also catches an error reported twice.
        EXPECT_EQ(outcome.errors, std::vector<std::int64_t> { static_cast<std::int64_t>(each.expected) });
        EXPECT_EQ(outcome.domain, "WCErrorDomain");
        EXPECT_TRUE(outcome.replies.empty());
        EXPECT_NE(outcome.thread, std::this_thread::get_id());
    }
}

TEST_F(SessionTests, PairingAnotherWatchLeavesTheFormerOne)
{
    pairAndActivate();
    auto other = Session::create("other watch");
    // Activated before pairing, the reverse of pairAndActivate(), and the phone is still reachable
    // afterwards: either order works. The phone has one counterpart at a time, so the new pairing
    // releases m_watch.
    other->activate();
    Session::pair(m_phone, other);
    EXPECT_FALSE(m_watch->isPaired());
    EXPECT_FALSE(m_watch->isReachable());
    EXPECT_TRUE(m_phone->isReachable());
}
