// Watch synchronisation over a paired in-process watch: pushes after keys while reachable, coalesced
// per turn of the main queue and per push interval on a fake clock, the state request and its answer,
// received states adopted on the main thread by the engine's rule, and everything refused or ignored, with
// what is logged.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Shared/Log.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizerDelegate.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/WatchConnectivity/Session.h"
#include "tests/Abacor/EngineTestSupport.h"
#include "tests/Support/StoredEquation.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace Abacor;
using Dispatch::MainLoop;
using Foundation::Data;
using WatchConnectivity::Message;
using WatchConnectivity::Session;

namespace {

// Thread-safe list of the error texts the framework logs.
class ErrorLog final : public QVFrameworkCoreLogic::LogWriter {
public:
    std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions> formatOptions() const override
    {
        return nullptr;
    }
    void setFormatOptions(std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions>) override { }
    void log(const QVFrameworkCoreLogic::LogDefinitions::LogData& data) override
    {
        std::lock_guard lock(m_mutex);
        if (data.type() == Log::LogType::error)
            m_errors.push_back(data.message());
    }
    std::vector<std::string> errors() const
    {
        std::lock_guard lock(m_mutex);
        return m_errors;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

// The watch app: records the messages it receives and answers state requests with the state it is
// given (an empty one at first; none: it keeps the request unanswered).
class WatchApp final : public WatchConnectivity::SessionDelegate {
public:
    void sessionDidReceiveMessage(Session&, const Message& message) override { record(message); }
    void sessionDidReceiveMessage(
        Session&, const Message& message, WatchConnectivity::ReplyHandler reply) override
    {
        record(message);
        std::optional<Message> answer;
        {
            std::lock_guard lock(m_mutex);
            answer = m_answer;
        }
        if (answer)
            reply(*answer);
    }
    void answerWith(std::optional<Message> answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = std::move(answer);
    }
    std::vector<Message> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void record(const Message& message)
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(message);
    }
    mutable std::mutex m_mutex;
    std::vector<Message> m_received;
    std::optional<Message> m_answer = Message {};
};

// The host's session delegate on the phone: forwards every message to the synchronizer.
class HostSessionDelegate final : public WatchConnectivity::SessionDelegate {
public:
    explicit HostSessionDelegate(std::shared_ptr<WatchStateSynchronizer> synchronizer)
        : m_synchronizer(std::move(synchronizer))
    { }
    void sessionDidReceiveMessage(Session&, const Message& message) override
    {
        m_synchronizer->handleMessage(message, nullptr);
    }
    void sessionDidReceiveMessage(
        Session&, const Message& message, WatchConnectivity::ReplyHandler reply) override
    {
        m_synchronizer->handleMessage(message, std::move(reply));
    }

private:
    std::shared_ptr<WatchStateSynchronizer> m_synchronizer;
};

// What the synchronizer hands over, and on which thread.
class RecordingStateDelegate final : public WatchStateSynchronizerDelegate {
public:
    void watchStateSynchronizerSetAbacorState(
        WatchStateSynchronizer&, std::shared_ptr<QVAbacorState> state) override
    {
        received.push_back(state);
        onMainThread.push_back(MainLoop::isMainThread());
    }
    std::shared_ptr<QVAbacorState> watchStateSynchronizerRetrieveAbacorState() override { return nullptr; }
    bool watchStateSynchronizerBroadcastCurrentValue(WatchStateSynchronizer&) override
    {
        ++broadcasts;
        onMainThread.push_back(MainLoop::isMainThread());
        return true;
    }
    // Main thread only.
    std::vector<std::shared_ptr<QVAbacorState>> received;
    std::vector<bool> onMainThread;
    int broadcasts = 0;
};

std::shared_ptr<QVAbacorState> decode(const Data& data)
{
    return Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
        data, QVAbacorState::archiveClasses());
}

std::optional<Data> stateData(const Message& message)
{
    auto entry = message.find(WatchStateSynchronizer::abacorStateKey);
    if (entry == message.end() || !entry->second.get<Data>())
        return std::nullopt;
    return *entry->second.get<Data>();
}

// A state with the given time of last change and one number.
Data stateArchive(Foundation::Date lastUpdate, std::string_view number = "42")
{
    auto engine = QVAbacor::create();
    EngineTesting::press(*engine, number);
    engine->engineState()->setLastUpdate(lastUpdate);
    return Foundation::KeyedArchiver::archivedData(engine->engineState());
}

class WatchStateSynchronizerTests : public testing::Test {
protected:
    void SetUp() override
    {
        Log::default_()->setLogWriter(m_log);
        Log::default_()->setLogOptions(Log::LogOptions::default_);
        Session::setSupported(true);
        m_engine->setDelegate(m_engineDelegate);
        m_watch->setDelegate(m_watchApp);
    }
    void TearDown() override
    {
        Session::setSupported(false);
        Log::default_()->setLogOptions(Log::LogOptions::none);
        Log::default_()->setLogWriter(nullptr);
    }

    // The watch is paired, its app running; the host activates the phone's session.
    void connectWatch()
    {
        Session::pair(m_phone, m_watch);
        m_watch->activate();
        m_synchronizer->activateSessionWithDelegate(m_host);
    }
    // Waits until the watch has received `count` messages.
    std::vector<Message> watchReceives(std::size_t count)
    {
        EXPECT_TRUE(MainLoop::runUntil([&] { return m_watchApp->received().size() >= count; }));
        m_watch->drain();
        return m_watchApp->received();
    }
    // Runs what the main queue holds and lets both sessions deliver it: the messages the watch has
    // received so far.
    std::vector<Message> settled()
    {
        MainLoop::runUntilIdle();
        m_phone->drain();
        m_watch->drain();
        return m_watchApp->received();
    }
    // The equation of the state a pushed message carries.
    static std::string pushedEquation(const Message& message)
    {
        auto data = stateData(message);
        if (!data)
            return "(no state)";
        return decode(*data)->currentEquation()->getStringRepresentation(true);
    }
    std::string currentEquation() const
    {
        return m_engine->engineState()->currentEquation()->getStringRepresentation(true);
    }
    // The watch asks for the state (the request's value is `value`); the answer, once it is back.
    std::optional<Message> requestFromWatch(std::string_view value)
    {
        auto reply = std::make_shared<std::optional<Message>>();
        auto mutex = std::make_shared<std::mutex>();
        sendFromWatch(
            Message { { "requestAbacorState", std::string(value) } }, [reply, mutex](const Message& message) {
                std::lock_guard lock(*mutex);
                *reply = message;
            });
        EXPECT_TRUE(MainLoop::runUntil([&] {
            std::lock_guard lock(*mutex);
            return reply->has_value();
        }));
        std::lock_guard lock(*mutex);
        return *reply;
    }
    // Sends from the watch and lets every callback on both sides and on the main queue run.
    void sendFromWatch(const Message& message, WatchConnectivity::ReplyHandler reply = nullptr)
    {
        m_watch->sendMessage(message, std::move(reply), nullptr);
        m_watch->drain();
        m_phone->drain();
        MainLoop::runUntilIdle();
        m_watch->drain();
    }

    // Lets every push after the first wait for the test to move time on.
    Testing::FakeClock m_clock;
    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<Session> m_phone = Session::create("phone");
    std::shared_ptr<Session> m_watch = Session::create("watch");
    std::shared_ptr<WatchStateSynchronizer> m_synchronizer = WatchStateSynchronizer::create(m_phone);
    std::shared_ptr<QVAbacor> m_engine = QVAbacor::create(m_synchronizer);
    std::shared_ptr<EngineTesting::RecordingDelegate> m_engineDelegate
        = std::make_shared<EngineTesting::RecordingDelegate>();
    std::shared_ptr<HostSessionDelegate> m_host = std::make_shared<HostSessionDelegate>(m_synchronizer);
    std::shared_ptr<WatchApp> m_watchApp = std::make_shared<WatchApp>();
    std::shared_ptr<ErrorLog> m_log = std::make_shared<ErrorLog>();
};

} // namespace

TEST_F(WatchStateSynchronizerTests, NothingIsSentOrLoggedWithoutAReachableWatch)
{
    // Not activated by the host.
    Session::pair(m_phone, m_watch);
    m_watch->activate();
    EngineTesting::press(*m_engine, "1 + 2 =");
    // Activated, but the watch is out of range.
    m_synchronizer->activateSessionWithDelegate(m_host);
    m_watch->setConnected(false);
    EngineTesting::press(*m_engine, "3");
    m_watch->drain();
    m_phone->drain();
    MainLoop::runUntilIdle();
    // Only the pull at activation went out, while the watch was still in range.
    EXPECT_EQ(m_watchApp->received().size(), 1u);
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, WithoutWatchSupportActivationDoesNothing)
{
    Session::setSupported(false);
    Session::pair(m_phone, m_watch);
    m_watch->activate();
    m_synchronizer->activateSessionWithDelegate(m_host);
    EXPECT_EQ(m_phone->activationState(), WatchConnectivity::ActivationState::notActivated);
    EXPECT_EQ(m_phone->delegate(), nullptr);
    EngineTesting::press(*m_engine, "7");
    m_watch->drain();
    EXPECT_TRUE(m_watchApp->received().empty());
    // The engine's own synchronizer uses the default session, which has no watch.
    EXPECT_EQ(QVAbacor::create()->watchStateSynchronizer()->session(), Session::default_());
}

TEST_F(WatchStateSynchronizerTests, ActivationAsksTheWatchAndPushesAreCoalescedPerTurnAndInterval)
{
    connectWatch();
    auto received = watchReceives(1);
    EXPECT_EQ(received[0], (Message { { "requestAbacorState", "YES" } }));

    // Three keys in one turn of the main queue: one push at the end of the turn, of the state after
    // the last, with no time passing.
    EngineTesting::press(*m_engine, "1 2 +");
    received = settled();
    ASSERT_EQ(received.size(), 2u);
    auto pushed = decode(*stateData(received.back()));
    EXPECT_EQ(pushed->currentEquation()->getStringRepresentation(true), currentEquation());
    EXPECT_EQ(pushed->lastUpdate(), m_engine->engineState()->lastUpdate());

    // Keys in three later turns within the interval: nothing until it ends, then one push of the
    // state after the last of them.
    for (const char* key : { "3", "4", "x" }) {
        m_clock.advance(WatchStateSynchronizer::pushInterval / 4);
        EngineTesting::press(*m_engine, key);
        EXPECT_EQ(settled().size(), 2u) << key;
    }
    m_clock.advance(WatchStateSynchronizer::pushInterval / 4 - std::chrono::nanoseconds(1));
    EXPECT_EQ(settled().size(), 2u);
    m_clock.advance(std::chrono::nanoseconds(1));
    received = settled();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(pushedEquation(received.back()), currentEquation());
    EXPECT_EQ(decode(*stateData(received.back()))->lastUpdate(), m_engine->engineState()->lastUpdate());

    // Nothing more while no key comes; a key after a quiet interval is pushed at once.
    m_clock.advance(WatchStateSynchronizer::pushInterval * 3);
    EXPECT_EQ(settled().size(), 3u);
    EngineTesting::press(*m_engine, "5 =");
    received = settled();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(pushedEquation(received.back()), currentEquation());
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, AQueuedPushIsDroppedWhenTheWatchLeavesBeforeItRuns)
{
    connectWatch();
    watchReceives(1);
    EngineTesting::press(*m_engine, "4");
    m_watch->setConnected(false);
    EXPECT_EQ(settled().size(), 1u);

    // The trailing push of an interval too; the next key after the watch is back sends the state.
    m_watch->setConnected(true);
    EngineTesting::press(*m_engine, "5");
    EXPECT_EQ(settled().size(), 2u);
    EngineTesting::press(*m_engine, "6");
    m_watch->setConnected(false);
    m_clock.advance(WatchStateSynchronizer::pushInterval);
    EXPECT_EQ(settled().size(), 2u);
    m_watch->setConnected(true);
    m_clock.advance(WatchStateSynchronizer::pushInterval);
    EXPECT_EQ(settled().size(), 2u);
    EngineTesting::press(*m_engine, "7");
    auto received = settled();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(pushedEquation(received.back()), "4,567");
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, ARequestIsAnsweredAtOnceWhileAPushWaits)
{
    connectWatch();
    watchReceives(1);
    EngineTesting::press(*m_engine, "1");
    ASSERT_EQ(settled().size(), 2u);
    EngineTesting::press(*m_engine, "2 3");

    auto reply = requestFromWatch("YES");
    ASSERT_TRUE(reply);
    EXPECT_EQ(pushedEquation(*reply), "123");
    // The push still comes at the end of the interval.
    EXPECT_EQ(settled().size(), 2u); // the pull at activation, the push of "1"
    m_clock.advance(WatchStateSynchronizer::pushInterval);
    auto received = settled();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(pushedEquation(received.back()), "123");
}

TEST_F(WatchStateSynchronizerTests, AnEngineDestroyedWithAPushPendingSendsNothing)
{
    connectWatch();
    watchReceives(1);
    // The engine goes while its synchronizer lives on (the host holds it) and while neither does.
    auto ownSynchronizer = WatchStateSynchronizer::create(m_phone);
    std::weak_ptr<WatchStateSynchronizer> ownWeak = ownSynchronizer;
    auto ownEngine = QVAbacor::create(std::move(ownSynchronizer));
    for (auto* engine : { &m_engine, &ownEngine }) {
        EngineTesting::press(**engine, "9");
        settled();
        EngineTesting::press(**engine, "8"); // waits for the interval
        MainLoop::runUntilIdle();
        engine->reset();
    }
    EXPECT_TRUE(ownWeak.expired());
    auto before = settled().size();
    m_clock.advance(WatchStateSynchronizer::pushInterval * 2);
    EXPECT_EQ(settled().size(), before);
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, ARequestIsAnsweredWithTheArchivedState)
{
    connectWatch();
    EngineTesting::press(*m_engine, "3 . 5 x 2 m+ deg");
    auto state = m_engine->engineState();
    state->setNumberOfDecimalPlaces(3);

    auto reply = requestFromWatch("anything");
    ASSERT_TRUE(reply);
    auto data = stateData(*reply);
    ASSERT_TRUE(data);
    auto answered = decode(*data);
    EXPECT_EQ(answered->currentEquation()->getStringRepresentation(true),
        state->currentEquation()->getStringRepresentation(true));
    EXPECT_EQ(answered->memoryNumberInput()->number(), state->memoryNumberInput()->number());
    EXPECT_EQ(answered->isDegModeEnabled(), state->isDegModeEnabled());
    EXPECT_EQ(answered->isSecondModeEnabled(), state->isSecondModeEnabled());
    EXPECT_EQ(answered->decimalSeparator(), state->decimalSeparator());
    EXPECT_EQ(answered->lastUpdate(), state->lastUpdate());
    EXPECT_EQ(answered->numberOfDecimalPlaces(), 3);
    EXPECT_EQ(answered->maximumFractionDigits(), state->maximumFractionDigits());
    EXPECT_FALSE(answered->isEngineStateInvalidated());
}

TEST_F(WatchStateSynchronizerTests, AnEngineWithoutStateAnswersWithAnEmptyMessage)
{
    auto synchronizer = WatchStateSynchronizer::create(m_phone);
    EXPECT_TRUE(synchronizer->prepareStateData().empty());
    auto delegate = std::make_shared<RecordingStateDelegate>();
    synchronizer->setDelegate(delegate);
    EXPECT_TRUE(synchronizer->prepareStateData().empty());
}

TEST_F(WatchStateSynchronizerTests, ANewerOrEqualStateIsAdoptedAndAnOlderOneOnlyBroadcast)
{
    connectWatch();
    EngineTesting::press(*m_engine, "5");
    auto now = *m_engine->engineState()->lastUpdate();

    m_engineDelegate->clear();
    sendFromWatch(
        Message { { "abacorState", stateArchive(Foundation::Date::fromTimeIntervalSince1970(0), "9") } });
    EXPECT_EQ(m_engineDelegate->equation, "5");
    EXPECT_EQ(m_engineDelegate->count("equation 5"), 1u); // the broadcast of the unchanged state

    sendFromWatch(Message { { "abacorState", stateArchive(now, "77") } });
    EXPECT_EQ(m_engineDelegate->equation, "77");

    sendFromWatch(Message { { "abacorState", stateArchive(now.addingTimeInterval(60), "123") } });
    EXPECT_EQ(m_engineDelegate->equation, "123");
    EXPECT_EQ(m_engine->engineState()->lastUpdate(), now.addingTimeInterval(60));
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, AStateDeliveredOnTheSessionThreadIsHandedOverOnTheMainThread)
{
    auto delegate = std::make_shared<RecordingStateDelegate>();
    auto synchronizer = WatchStateSynchronizer::create(m_phone);
    synchronizer->setDelegate(delegate);
    auto data = stateArchive(Foundation::Date::now());
    std::thread session([&] { synchronizer->handleMessage(Message { { "abacorState", data } }, nullptr); });
    session.join();
    EXPECT_TRUE(delegate->received.empty()); // nothing runs off the main thread
    ASSERT_TRUE(MainLoop::runUntil([&] { return delegate->broadcasts == 1; }));
    ASSERT_EQ(delegate->received.size(), 1u);
    EXPECT_EQ(delegate->received[0]->currentEquation()->getStringRepresentation(true), "42");
    EXPECT_EQ(delegate->onMainThread, (std::vector<bool> { true, true }));
}

TEST_F(WatchStateSynchronizerTests, ForeignOrUnreadableDataIsLoggedAndIgnored)
{
    connectWatch();
    EngineTesting::press(*m_engine, "8");
    auto before = m_engine->engineState();
    m_engineDelegate->clear();

    // A keyed archive whose root is a number item, not a state.
    auto numberRoot = Foundation::KeyedArchiver::archivedData(
        QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(3)));
    sendFromWatch(Message { { "abacorState", numberRoot } });
    sendFromWatch(Message { { "abacorState", Data { 'n', 'o', 'p', 'e' } } });
    sendFromWatch(Message { { "abacorState", "not data" } });

    EXPECT_EQ(m_engine->engineState(), before);
    EXPECT_TRUE(m_engineDelegate->events.empty());
    EXPECT_EQ(m_log->errors().size(), 3u);
}

TEST_F(WatchStateSynchronizerTests, AMessageWithNeitherKeyIsIgnored)
{
    connectWatch();
    watchReceives(1);
    m_engineDelegate->clear();
    std::mutex mutex;
    int replies = 0;
    sendFromWatch(Message { { "somethingElse", "YES" } }, [&](const Message&) {
        std::lock_guard lock(mutex);
        ++replies;
    });
    MainLoop::runUntilIdle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(m_engineDelegate->events.empty());
    EXPECT_TRUE(m_log->errors().empty());
    EXPECT_EQ(m_watchApp->received().size(), 1u);
}

TEST_F(WatchStateSynchronizerTests, ThePulledStateOfTheWatchIsAdopted)
{
    m_watchApp->answerWith(
        Message { { "abacorState", stateArchive(Foundation::Date::now().addingTimeInterval(3600), "64") } });
    connectWatch();
    ASSERT_TRUE(MainLoop::runUntil([&] { return m_engineDelegate->equation == "64"; }));
    EXPECT_TRUE(m_log->errors().empty());
}

TEST_F(WatchStateSynchronizerTests, SendFailuresAreLoggedWithTheirFixedTexts)
{
    // The watch app takes the request but never answers it.
    m_watchApp->answerWith(std::nullopt);
    connectWatch();
    ASSERT_TRUE(MainLoop::runUntil([&] { return !m_log->errors().empty(); }));
    EXPECT_EQ(m_log->errors(), std::vector<std::string> { "Pull abacor state failed" });

    // Nobody on the watch takes the push.
    m_watch->setDelegate({});
    EngineTesting::press(*m_engine, "1");
    ASSERT_TRUE(MainLoop::runUntil([&] { return m_log->errors().size() == 2; }));
    EXPECT_EQ(m_log->errors().back(), "Push abacor state failed");
}

// While the watch is reachable a key's stamp is never earlier than the key: a watch state stamped
// a few milliseconds before it (less than the coarse clock may lag) is the older one, and is not
// adopted.
TEST_F(WatchStateSynchronizerTests, AKeysStampIsNeverEarlierThanTheKeyWhileAWatchIsReachable)
{
    connectWatch();
    for (int key = 0; key < 50; ++key) {
        auto before = Foundation::Date::now();
        EngineTesting::press(*m_engine, "5");
        ASSERT_GE(*m_engine->engineState()->lastUpdate(), before) << "key " << key;
    }
    EngineTesting::press(*m_engine, "ac");
    auto before = Foundation::Date::now();
    EngineTesting::press(*m_engine, "5");
    sendFromWatch(Message { { "abacorState", stateArchive(before.addingTimeInterval(-0.003), "9") } });
    EXPECT_EQ(currentEquation(), "5");
    EXPECT_TRUE(m_log->errors().empty());
}

// A watch state whose equation no key builds is not adopted, however new it says it is.
TEST_F(WatchStateSynchronizerTests, AWatchStateOfAShapeNoKeyBuildsIsIgnored)
{
    connectWatch();
    EngineTesting::press(*m_engine, "8");
    auto number
        = [](int value) { return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(value)); };
    ShownEquation::StoredEquation stored { { number(2), number(3) }, true, number(5), number(5) };
    auto later = Foundation::Date::now().addingTimeInterval(3600);
    sendFromWatch(Message { { "abacorState",
        ShownEquation::storedStateArchive(std::move(stored), later.timeIntervalSinceReferenceDate()) } });
    EXPECT_EQ(currentEquation(), "8");
    EXPECT_EQ(m_log->errors().size(), 1u);
}
