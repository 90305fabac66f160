// The main function of every test binary.
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/ProcessHooks.h"

#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// LeakSanitizer reads this when it runs. The text system's one fontconfig configuration lives for
// the whole process, but fontconfig keeps parts of it where LeakSanitizer cannot follow the pointers,
// so they show as leaked at exit (a program that only makes a configuration with two fonts shows the
// same).
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name LeakSanitizer looks up
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// ThreadSanitizer reads this when it runs. Pango sorts fonts on a thread of its own and hands the
// result over through glib's locks, which are not instrumented, so fontconfig's and glib's memory
// shows as raced. libstdc++'s exception_ptr counts its references in uninstrumented code, so an
// exception made on a worker and freed on the caller's thread shows as raced too.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name ThreadSanitizer looks up
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libharfbuzz.so\n"
           "race:std::runtime_error::~runtime_error\n";
}

namespace {

// The dispatch clock's mode is process-wide too. The main queue is drained after each test instead of
// watched: what waits on it then is mostly blocks scheduled for later, and whether one of them is
// still waiting depends on how fast the machine ran the test.
const Testing::WatchedProcessHook s_testMainClockHook(
    "dispatch clock", [] { return Dispatch::Clock::isFake() ? std::string("fake") : std::string("real"); });

// Fails, by name, the test that leaves a watched process-wide hook changed (ProcessHooks.h), and
// prints the seed of a shuffled run so that its order can be replayed.
class ProcessHookCheck final : public testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const testing::UnitTest& unitTest, int iteration) override
    {
        if (GTEST_FLAG_GET(shuffle)) {
            std::printf("Shuffled (iteration %d): replay with --gtest_shuffle --gtest_random_seed=%d\n",
                iteration, unitTest.random_seed());
            std::fflush(stdout);
        }
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        // A block that an earlier test's worker posted after that test ended runs before this one.
        Dispatch::MainLoop::runUntilIdle();
        m_putBack = Testing::saveOwnedProcessHooks();
        m_before = Testing::readProcessHooks();
    }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        // What the test left on the main queue runs now, not in the next test.
        Dispatch::MainLoop::runUntilIdle();
        m_putBack();
        m_putBack = nullptr;
        Dispatch::MainLoop::runUntilIdle();
        auto changes = Testing::describeChangedHooks(m_before, Testing::readProcessHooks());
        if (!changes.empty())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " left process-wide state changed (set it through a scope object that "
                             "restores it):\n"
                          << changes;
    }

private:
    std::vector<Testing::ProcessHookReading> m_before;
    std::function<void()> m_putBack;
};

} // namespace

int main(int argc, char** argv)
{
    // The dispatch library runs worker threads; forked death tests must re-execute to be safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessHookCheck);
    return RUN_ALL_TESTS();
}
