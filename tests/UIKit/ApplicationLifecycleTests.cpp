/*
 * Tests the application's lifecycle steps and the monitor that turns memory stalls into memory
 * warnings. Both report through the default notification center, where a recorder notes what
 * arrives. The monitor reads a temporary file in place of the kernel's, and a fake clock sets off
 * its readings, so each test first writes a total and then moves the time. The application and the
 * center are shared by the whole process, so tests must undo what they leave there.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/ApplicationNotifications.h"
#include "Platform/UIKit/Application/MemoryPressureMonitor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using UIKit::Application;
using UIKit::MemoryPressureMonitor;

namespace {

// The lifecycle notifications posted on the default center, in order, with whether the shared
// application sent each.
class Recorder {
public:
    Recorder()
    {
        for (const char* name :
            { UIKit::ApplicationDidBecomeActiveNotification, UIKit::ApplicationWillResignActiveNotification,
                UIKit::ApplicationDidReceiveMemoryWarningNotification }) {
            // The callback writes to this recorder through a bare pointer, so the tokens are kept
            // and the destructor removes each observer before the lists go away.
            m_tokens.push_back(Foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, nullptr, [this](const Foundation::Notification& notification) {
                    names.push_back(notification.name);
                    fromApplication.push_back(notification.object == Application::shared());
                }));
        }
    }
    ~Recorder()
    {
        for (const auto& token : m_tokens)
            Foundation::NotificationCenter::defaultCenter().removeObserver(token.get());
    }

    std::vector<std::string> names;
    // Runs parallel to the names: both grow by one entry for each notification.
    std::vector<bool> fromApplication;

private:
    std::vector<std::shared_ptr<Foundation::NotificationObserverToken>> m_tokens;
};

class PressureFile {
public:
    PressureFile()
    {
        // A writable array, because mkstemp replaces the six X characters in place with the name
        // it created.
        char pattern[] = "/tmp/orvane-pressure-XXXXXX";
        int fd = ::mkstemp(pattern);
        ::close(fd);
        m_path = pattern;
    }
    // Removing a file that is already gone is no error, so a test may delete it first.
    ~PressureFile() { std::filesystem::remove(m_path); }
    const std::filesystem::path& path() const { return m_path; }

    // What the kernel writes: the stall totals in microseconds.
    void stalled(std::uint64_t some)
    {
        // Truncating leaves just the newest reading, and creates the file again if it was deleted.
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // file before the clock moves. The full line gets half the total, so reading the wrong
        // line would give another number.
        std::ofstream(m_path, std::ios::trunc)
            << "some avg10=0.00 avg60=0.00 avg300=0.00 total=" << some
            << "\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=" << some / 2 << "\n";
    }

private:
    std::filesystem::path m_path;
};

} // namespace

TEST(ApplicationLifecycle, EachStepChangesTheStateAndPostsItsNotificationFromTheApplication)
{
    // Done before the recorder exists, so that nothing the reset might post is recorded.
    Application::shared()->reset();
    Recorder recorder;
    auto& application = *Application::shared();
    application.resignActive();
    EXPECT_EQ(application.applicationState(), UIKit::ApplicationState::inactive);
    application.becomeActive();
    EXPECT_EQ(application.applicationState(), UIKit::ApplicationState::active);
    // A warning posts its notification but leaves the state active.
    application.receiveMemoryWarning();
    EXPECT_EQ(application.applicationState(), UIKit::ApplicationState::active);
    EXPECT_EQ(recorder.names,
        (std::vector<std::string> { UIKit::ApplicationWillResignActiveNotification,
            UIKit::ApplicationDidBecomeActiveNotification,
            UIKit::ApplicationDidReceiveMemoryWarningNotification }));
    EXPECT_EQ(recorder.fromApplication, (std::vector<bool> { true, true, true }));
    // Leaves the shared application as the next test expects to find it.
    Application::shared()->reset();
}

TEST(MemoryPressureMonitor, ReadsTheStallTotalOfTheSomeLine)
{
    struct Case {
        const char* text;
        std::optional<std::uint64_t> stalled;
    } cases[] = {
        { "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
            0 },
        { "some avg10=12.50 avg60=3.10 avg300=0.80 total=98765432\nfull avg10=1.00 avg60=0.00 avg300=0.00 "
          "total=5\n",
            98765432 },
        // The full line alone, or a some line without its total, tells nothing.
        { "full avg10=0.00 avg60=0.00 avg300=0.00 total=7\n", std::nullopt },
        { "some avg10=0.00 avg60=0.00 avg300=0.00\n", std::nullopt },
        { "some avg10=0.00 total=x\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.text);
        EXPECT_EQ(MemoryPressureMonitor::stalledMicroseconds(current.text), current.stalled);
    }
}

TEST(MemoryPressureMonitor, AStallAboveItsShareOfTheIntervalBecomesAMemoryWarning)
{
    Testing::FakeClock clock;
    PressureFile file;
    // Written before the monitor starts, so the first interval is measured from this total and not
    // from zero.
    file.stalled(1'000'000);
    Recorder recorder;
    auto monitor = MemoryPressureMonitor::start(
        { file.path(), std::chrono::seconds(2), 0.1, Dispatch::Queue::main() });

    // 150 ms of stall in 2 s is below a tenth; 250 ms is above; none at all is none.
    file.stalled(1'150'000);
    clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(recorder.names.empty());
    // The limit is 0.1 of 2 s, or 200,000 microseconds. The rise counts from the last reading,
    // 1,150,000, which makes 250,000 here.
    file.stalled(1'400'000);
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(
        recorder.names, std::vector<std::string> { UIKit::ApplicationDidReceiveMemoryWarningNotification });
    // The total has not moved since the last reading, so the earlier stall is not reported again.
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(recorder.names.size(), 1u);

    // A file that goes away, or a counter that starts over, warns of nothing; readings go on.
    std::filesystem::remove(file.path());
    clock.advance(std::chrono::seconds(2));
    // Far below the 1,400,000 read before, as when the counter starts over.
    file.stalled(5);
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(recorder.names.size(), 1u);
    // A rise of 2,000,000 since the 5 above, which is the whole interval stalled, so the monitor
    // still warns after the gap.
    file.stalled(2'000'005);
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(recorder.names.size(), 2u);

    // Stopped: no reading afterwards.
    monitor.reset();
    // A rise this large would bring a warning if the monitor still read the file.
    file.stalled(9'000'000);
    clock.advance(std::chrono::seconds(4));
    EXPECT_EQ(recorder.names.size(), 2u);
    // Runs what is still queued on the main loop while the recorder and the file exist.
    Dispatch::MainLoop::runUntilIdle();
}
