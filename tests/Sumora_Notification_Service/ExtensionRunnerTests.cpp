/*
 * Drives an ExtensionRunner through its input lines and a fake clock, and checks which answers
 * come out, when and in what order. The runner gets four things: a factory for principal objects,
 * a time budget, a handler for output lines and a handler for the finish. The fixture records what
 * each of them sees. TestExtension plays the principal object and writes its own number into the
 * subtitle, so an answer shows which instance made it or that the original content was used. Time
 * moves only when a test advances the clock, which allows checks to the nanosecond.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Sumora_Notification_Service/ExtensionRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using Sumora_Notification_Service::ExtensionRunner;
using UserNotifications::NotificationRequest;

namespace {

enum class Behaviour { deliverAtOnce, deliverTwice, deliverOnExpiry, neverDeliver, throwOnRequest };

// A principal class whose behaviour the test picks; it marks what it delivers with its own number.
class TestExtension final : public UserNotifications::NotificationServiceExtension {
public:
    TestExtension(Behaviour behaviour, int number)
        : m_behaviour(behaviour)
        , m_number(number)
    { }

    // Both arguments are stored before anything else, since deliverOnExpiry answers from a later
    // call. throwOnRequest leaves by an exception without having called the handler.
    void didReceiveNotificationRequest(
        std::shared_ptr<NotificationRequest> request, ContentHandler handler) override
    {
        m_request = std::move(request);
        m_handler = std::move(handler);
        if (m_behaviour == Behaviour::throwOnRequest)
            throw std::runtime_error("broken");
        if (m_behaviour == Behaviour::deliverAtOnce || m_behaviour == Behaviour::deliverTwice)
            deliver("delivered");
        if (m_behaviour == Behaviour::deliverTwice)
            deliver("again");
    }
    void serviceExtensionTimeWillExpire() override
    {
        // Counted for every behaviour, even if nothing is delivered, so a test can tell how often
        // the runner asked.
        ++expiries;
        if (m_behaviour == Behaviour::deliverOnExpiry)
            deliver("expired");
    }

    int expiries = 0;

private:
    void deliver(const std::string& how)
    {
        // The mark goes on a copy, which leaves the request's own content as it came and so still
        // fit to be the fallback answer.
        auto content = m_request->content()->mutableCopy();
        content->setSubtitle(how + " by " + std::to_string(m_number));
        m_handler(content);
    }

    Behaviour m_behaviour;
    int m_number;
    std::shared_ptr<NotificationRequest> m_request;
    ContentHandler m_handler;
};

class ExtensionRunnerTest : public testing::Test {
protected:
    // Replaces any earlier runner. Instances are numbered from the size of m_instances, so the
    // first is 1, and a test that reuses the fixture has to clear that vector to start again at 1.
    void makeRunner(Behaviour behaviour, Dispatch::Duration budget = std::chrono::seconds(30))
    {
        m_runner = ExtensionRunner::create(
            [this, behaviour] {
                auto instance
                    = std::make_shared<TestExtension>(behaviour, static_cast<int>(m_instances.size()) + 1);
                m_instances.push_back(instance);
                return instance;
            },
            budget,
            [this](const std::string& line, std::optional<std::string_view>) {
                // parse throws on text that is not JSON, so each recorded answer is also known to
                // be one complete JSON value.
                m_lines.push_back(json::parse(line));
            },
            [this] { ++m_finished; });
    }

    // Runs the main loop until it is idle, so whatever the line has queued there is done before
    // the test looks.
    void send(const std::string& line)
    {
        m_runner->receiveLine(line);
        Dispatch::MainLoop::runUntilIdle();
    }

    // Gives "error" for an error line and "identifier: subtitle" for a delivered one. The requests
    // sent here have no subtitle, so "a: " with nothing after it means that the original content
    // was delivered, while "a: expired by 1" comes from instance 1.
    std::vector<std::string> answers() const
    {
        std::vector<std::string> result;
        for (const auto& line : m_lines)
            result.push_back(line.contains("error") ? "error"
                                                    : line["identifier"].get<std::string>() + ": "
                        + line["content"]["subtitle"].get<std::string>());
        return result;
    }

    // Declared before m_runner, so the fake time is in place before a runner is made and goes away
    // after the fixture has let go of it.
    Testing::FakeClock m_clock;
    std::shared_ptr<ExtensionRunner> m_runner;
    std::vector<std::shared_ptr<TestExtension>> m_instances;
    std::vector<json> m_lines;
    int m_finished = 0;
};

} // namespace

TEST_F(ExtensionRunnerTest, RequestsRunOneAtATimeInOrderEachOnANewInstance)
{
    makeRunner(Behaviour::deliverOnExpiry);
    send(R"({"identifier":"a"})");
    send(R"({"identifier":"b"})");
    // The second request has been read, but no instance is made for it until the first one is
    // answered.
    EXPECT_EQ(m_instances.size(), 1u);
    // Only the running request can be expired: one still waiting keeps its turn and its budget.
    send(R"({"expire":"b"})");
    send(R"({"expire":"nobody"})");
    EXPECT_TRUE(m_lines.empty());
    send(R"({"expire":"a"})");
    EXPECT_EQ(answers(), (std::vector<std::string> { "a: expired by 1" }));
    ASSERT_EQ(m_instances.size(), 2u);
    // A finished request cannot expire again.
    send(R"({"expire":"a"})");
    // The second expire line for a arrives while b runs. It must neither reach the old instance
    // again nor expire b in its place.
    EXPECT_EQ(m_instances[0]->expiries, 1);
    send(R"({"expire":"b"})");
    EXPECT_EQ(answers(), (std::vector<std::string> { "a: expired by 1", "b: expired by 2" }));
}

TEST_F(ExtensionRunnerTest, TheBudgetRunsFromTheHandOver)
{
    // On the fake clock, a starts at 0 s and b is read at 3 s. a expires at exactly 5 s, and b
    // gets its turn then. b therefore expires at 10 s, not at the 8 s that counting from its
    // arrival would give.
    makeRunner(Behaviour::deliverOnExpiry, std::chrono::seconds(5));
    send(R"({"identifier":"a"})");
    m_clock.advanceSeconds(3);
    send(R"({"identifier":"b"})");
    m_clock.advance(std::chrono::seconds(2) - std::chrono::nanoseconds(1));
    EXPECT_TRUE(m_lines.empty());
    m_clock.advance(std::chrono::nanoseconds(1));
    EXPECT_EQ(answers(), (std::vector<std::string> { "a: expired by 1" }));
    // b was handed over only now, so its five seconds start now.
    m_clock.advanceSeconds(4.9);
    EXPECT_EQ(m_lines.size(), 1u);
    m_clock.advanceSeconds(0.1);
    EXPECT_EQ(answers(), (std::vector<std::string> { "a: expired by 1", "b: expired by 2" }));
}

TEST_F(ExtensionRunnerTest, AMalformedLineIsAnsweredAtOnceWhileARequestRuns)
{
    makeRunner(Behaviour::deliverOnExpiry);
    send(R"({"identifier":"a"})");
    send("{oops");
    // A blank line is no error: it gets no answer at all, so just one "error" is expected below.
    send("");
    EXPECT_EQ(answers(), (std::vector<std::string> { "error" }));
    // Called without running the main loop afterwards, so the error has to be written within the
    // call itself.
    m_runner->receiveOverlongLine();
    EXPECT_EQ(m_lines.back(), (json { { "error", "the line is longer than 1 MiB" } }));
    send(R"({"expire":"a"})");
    EXPECT_EQ(answers(), (std::vector<std::string> { "error", "error", "a: expired by 1" }));
}

TEST_F(ExtensionRunnerTest, TheEndOfInputFinishesOnceEveryRequestReadIsAnswered)
{
    makeRunner(Behaviour::deliverOnExpiry, std::chrono::seconds(1));
    send(R"({"identifier":"a"})");
    send(R"({"identifier":"b"})");
    m_runner->endOfInput();
    Dispatch::MainLoop::runUntilIdle();
    // Neither request is answered yet, so the end of input alone must not finish the runner. With
    // a budget of 1 s each and one running at a time, a is answered at 1 s and b at 2 s, and only
    // then is the finish reported.
    EXPECT_EQ(m_finished, 0);
    m_clock.advanceSeconds(1);
    EXPECT_EQ(m_finished, 0);
    m_clock.advanceSeconds(1);
    EXPECT_EQ(answers(), (std::vector<std::string> { "a: expired by 1", "b: expired by 2" }));
    EXPECT_EQ(m_finished, 1);
    EXPECT_TRUE(m_runner->isFinished());
}

TEST_F(ExtensionRunnerTest, EveryRequestGetsExactlyOneAnswer)
{
    struct Case {
        const char* name;
        Behaviour behaviour;
        const char* answer;
        double secondsToAnswer;
    };
    // The budget below is 2 s. An instance that stays silent when it is expired gets one more
    // second, so its answer comes at 2 + 1 = 3 s. An instance that throws is not waited for: the
    // original content is delivered at once.
    const Case cases[] = {
        { "delivered at once", Behaviour::deliverAtOnce, "a: delivered by 1", 0 },
        { "a second delivery is dropped", Behaviour::deliverTwice, "a: delivered by 1", 0 },
        // As the system does, the original content is shown when the instance does not deliver in time.
        { "never delivers", Behaviour::neverDeliver, "a: ", 3 },
        { "fails on the request", Behaviour::throwOnRequest, "a: ", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_lines.clear();
        m_instances.clear();
        makeRunner(c.behaviour, std::chrono::seconds(2));
        send(R"({"identifier":"a"})");
        if (c.secondsToAnswer > 0) {
            // One nanosecond before the expected moment there must be no answer yet, which rules
            // out one that comes early.
            m_clock.advance(Dispatch::Clock::fromSeconds(c.secondsToAnswer) - std::chrono::nanoseconds(1));
            EXPECT_TRUE(m_lines.empty());
        } else {
            EXPECT_EQ(m_lines.size(), 1u);
        }
        // Moves well past the budget and the extra second, so a late second answer would show up
        // as another entry.
        m_clock.advanceSeconds(10);
        EXPECT_EQ(answers(), (std::vector<std::string> { c.answer }));
    }
}

TEST_F(ExtensionRunnerTest, AnInterruptionAnswersEveryRequestReadWithItsBestAttempt)
{
    struct Case {
        const char* name;
        Behaviour behaviour;
        std::vector<std::string> answers;
        // How far the clock has to move after the interruption. The 30 s budget must not matter
        // here.
        double secondsToFinish;
    };
    const Case cases[] = {
        // The running request gets what its instance has; those waiting, their original content.
        { "the instance delivers on expiry", Behaviour::deliverOnExpiry, { "a: expired by 1", "b: ", "c: " },
            0 },
        // The grace second, then the original content.
        { "the instance never delivers", Behaviour::neverDeliver, { "a: ", "b: ", "c: " }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_lines.clear();
        m_instances.clear();
        m_finished = 0;
        // Counts the lines that come with a request identifier. The error for the broken line
        // comes without one, so four lines are written but only three are counted.
        int answered = 0;
        m_runner = ExtensionRunner::create(
            [this, behaviour = c.behaviour] {
                auto instance
                    = std::make_shared<TestExtension>(behaviour, static_cast<int>(m_instances.size()) + 1);
                m_instances.push_back(instance);
                return instance;
            },
            std::chrono::seconds(30),
            [this, &answered](const std::string& line, std::optional<std::string_view> request) {
                m_lines.push_back(json::parse(line));
                if (request)
                    ++answered;
            },
            [this] { ++m_finished; });
        // The result tells whether the line was a request that will be answered for: true for a, b
        // and c, false for a malformed line and for an expire line. The lines go in directly,
        // without running the main loop between them, so the interruption finds one request
        // running and two waiting.
        EXPECT_TRUE(m_runner->receiveLine(R"({"identifier":"a"})"));
        EXPECT_TRUE(m_runner->receiveLine(R"({"identifier":"b"})"));
        EXPECT_TRUE(m_runner->receiveLine(R"({"identifier":"c"})"));
        EXPECT_FALSE(m_runner->receiveLine("{broken"));
        EXPECT_FALSE(m_runner->receiveLine(R"({"expire":"b"})"));
        m_runner->interrupt();
        Dispatch::MainLoop::runUntilIdle();
        m_clock.advanceSeconds(c.secondsToFinish);
        EXPECT_EQ(m_finished, 1);
        // It is first because malformed lines are answered on the spot, ahead of the requests read
        // before it.
        m_lines.erase(m_lines.begin()); // the broken line's answer
        EXPECT_EQ(answers(), c.answers);
        EXPECT_EQ(answered, 3);
        EXPECT_EQ(m_instances.size(), 1u); // none was made for the requests that waited
        // A request that arrives after is answered at once, as it came.
        EXPECT_TRUE(m_runner->receiveLine(R"({"identifier":"d"})"));
        EXPECT_EQ(answers().back(), "d: ");
        // Answering a late request must not report the finish a second time.
        EXPECT_EQ(m_finished, 1);
    }
}
