/*
 * Tests how a non-fatal exception is turned into text and whom it reaches. Raising one first calls
 * a registered reporter, if there is one, and then the assertion strategy of the shared
 * coordinator. A recording reporter and a recording strategy write to one common event list, so
 * the tests can check the order of the two calls as well as their content. The fixture swaps the
 * strategy in and out, which keeps the other tests on the default one.
 */
#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "QVFrameworkCoreLogic/Errors/NonFatalException.h"
#include "QVFrameworkCoreLogic/Errors/NonFatalExceptionReporter.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QVFrameworkCoreLogic;
using OrvaneContracts::AssertionCoordinator;
using OrvaneContracts::ServiceType;
using OrvaneContracts::StaticString;

namespace {

struct Event {
    std::string what;
    std::string text;
    std::string file;
    std::uint64_t line;
};

// Records both the reporter's and the assertion hook's calls, in order.
struct Recorder {
    std::vector<Event> events;
};

// Stands in for the real strategy and only takes notes, so a failure raised by a test does not
// stop the process. It holds a reference, so the recorder must outlive it.
class RecordingStrategy : public OrvaneContracts::AssertionStrategy {
public:
    explicit RecordingStrategy(Recorder& recorder)
        : m_recorder(recorder)
    { }
    void strategiseAssertionFailure(std::string_view message, StaticString file, std::uint64_t line) override
    {
        m_recorder.events.push_back(
            { "assertionFailure", std::string(message), std::string(file.view()), line });
    }
    // Logged under its own name, so a call to this hook instead of the failure hook would show up
    // in the event checks.
    void strategiseAssert(bool, std::string_view message, StaticString file, std::uint64_t line) override
    {
        m_recorder.events.push_back({ "assert", std::string(message), std::string(file.view()), line });
    }

private:
    Recorder& m_recorder;
};

// Notes the report before it throws, if told to, so a failing reporter still leaves its event in
// the list.
class RecordingReporter : public NonFatalExceptionReporter {
public:
    explicit RecordingReporter(Recorder& recorder, bool throws = false)
        : m_recorder(recorder)
        , m_throws(throws)
    { }
    void report(const NonFatalException& exception) override
    {
        m_recorder.events.push_back({ "report", std::string(exception.description().view()), "", 0 });
        if (m_throws)
            throw std::runtime_error("reporter failed");
    }

private:
    Recorder& m_recorder;
    bool m_throws;
};

// Installs a recording strategy on the shared coordinator for one test.
class NonFatalExceptionTest : public testing::Test {
protected:
    // The old strategy must be read before the new one is set, or there would be nothing to
    // restore.
    void SetUp() override
    {
        m_previous = AssertionCoordinator::default_()->assertionStrategy();
        AssertionCoordinator::default_()->setAssertionStrategy(
            std::make_shared<RecordingStrategy>(m_recorder));
    }
    // Runs before the fixture's members are destroyed, so the coordinator lets go of the recording
    // strategy while the recorder it refers to still exists.
    void TearDown() override { AssertionCoordinator::default_()->setAssertionStrategy(m_previous); }

    Recorder m_recorder;

private:
    std::shared_ptr<OrvaneContracts::AssertionStrategy> m_previous;
};

} // namespace

TEST(NonFatalException, AssertionFailureMessageHasOneSectionPerPresentPart)
{
    struct Case {
        const char* name;
        NonFatalException exception;
        const char* expected;
    };
    // Sections are parted by a blank line, and absent parts leave no gap. Absent and empty differ
    // for texts: an empty reason still prints its heading and a bare bullet, while an empty user
    // info prints nothing.
    const Case cases[] = {
        { "description only", NonFatalException("Failed"), "Description:\n  - Failed" },
        { "all four",
            NonFatalException("Failed", "reason", "suggestion", NonFatalException::UserInfo { { "k", "v" } }),
            "Description:\n  - Failed\n\nFailure Reason:\n  - reason\n\nRecovery Suggestion:\n  - "
            "suggestion\n\n"
            "UserInfo:\n  - k: v" },
        { "empty user info adds no section",
            NonFatalException("Failed", std::nullopt, std::nullopt, NonFatalException::UserInfo {}),
            "Description:\n  - Failed" },
        { "empty texts still add their sections", NonFatalException("Failed", "", ""),
            "Description:\n  - Failed\n\nFailure Reason:\n  - \n\nRecovery Suggestion:\n  - " },
        { "one line per entry",
            NonFatalException("Failed", std::nullopt, "try again",
                NonFatalException::UserInfo { { "a", "1" }, { "b", "2" } }),
            "Description:\n  - Failed\n\nRecovery Suggestion:\n  - try again\n\nUserInfo:\n  - a: 1\n  - b: "
            "2" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.exception.assertionFailureMessage(), test.expected);
    }
}

TEST_F(NonFatalExceptionTest, ReachesTheRegisteredReporterBeforeTheAssertionHook)
{
    // The first function fills the container, and the second raises the exception with that
    // reporter registered.
    withDependencies(
        [&](auto& container) {
            container->register_(std::make_shared<RecordingReporter>(m_recorder),
                ServiceType::of<NonFatalExceptionReporter>());
        },
        [] { nonFatalException("Failed to load", "missing file"); });
    // Fatal on purpose, because the checks below index both events.
    ASSERT_EQ(m_recorder.events.size(), 2u);
    EXPECT_EQ(m_recorder.events[0].what, "report");
    EXPECT_EQ(m_recorder.events[0].text, "Failed to load");
    EXPECT_EQ(m_recorder.events[1].what, "assertionFailure");
    EXPECT_EQ(
        m_recorder.events[1].text, "Description:\n  - Failed to load\n\nFailure Reason:\n  - missing file");
    EXPECT_EQ(m_recorder.events[1].file, "QVFrameworkCoreLogic/NonFatalException+Global");
    EXPECT_EQ(m_recorder.events[1].line, 68u);
}

TEST_F(NonFatalExceptionTest, WithoutAReporterOnlyTheAssertionHookHearsOfIt)
{
    nonFatalException("Failed to initialize");
    ASSERT_EQ(m_recorder.events.size(), 1u);
    EXPECT_EQ(m_recorder.events[0].what, "assertionFailure");
    EXPECT_EQ(m_recorder.events[0].text, "Description:\n  - Failed to initialize");
    EXPECT_EQ(m_recorder.events[0].file, "QVFrameworkCoreLogic/NonFatalException+Global");
    EXPECT_EQ(m_recorder.events[0].line, 68u);
}

// A reporter's exception must neither escape to the code that raised the error nor keep the
// assertion hook from being called. Two events prove that the reporter did run and that the hook
// followed it.
TEST_F(NonFatalExceptionTest, AReporterThatThrowsIsIgnored)
{
    withDependencies(
        [&](auto& container) {
            container->register_(std::make_shared<RecordingReporter>(m_recorder, true),
                ServiceType::of<NonFatalExceptionReporter>());
        },
        [] { EXPECT_NO_THROW(nonFatalException("Failed")); });
    ASSERT_EQ(m_recorder.events.size(), 2u);
    EXPECT_EQ(m_recorder.events[1].what, "assertionFailure");
}

// Uses no fixture, so the call goes to the coordinator's own strategy, which must let execution
// continue.
TEST(NonFatalException, WithTheDefaultStrategyNothingHappens)
{
    EXPECT_NO_THROW(nonFatalException("Failed"));
}
