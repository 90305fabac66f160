/*
 * Exercises when CacheController clears out entries: at start-up, on application notifications, on
 * a repeating timer and on request. Tests advance m_clock to age entries and m_timeline to fire
 * timers. A typical test stores an entry, lets it pass its maximum age, sets off a sweep and looks
 * at memory, at the row in the back store or at the payload file. Back store work runs in the
 * background, so waitForBackgroundTasks comes before a check of rows or files.
 */
#include "CacheControllerTestSupport.h"
#include "Platform/Foundation/Runtime/Timer.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/ApplicationNotifications.h"

#include <gtest/gtest.h>
#include <thread>

using namespace QVFrameworkCoreLogic;
using namespace CacheTesting;

namespace {

class CacheControllerCleanUpTest : public CacheControllerTestBase {
protected:
    void post(const char* name) { m_center.post(name); }

    static bool inMemory(CacheController& cache, const std::string& key)
    {
        // Looks into the memory storage itself, because getCacheItem can answer from the back
        // store and would hide that an entry has left memory.
        return cache.memoryStorage()->withItems(
            [&](CacheMemoryStorage::Items& items) { return items.contains(key); });
    }

    // An entry kept only in memory that expires 10 s after now: it shows whether a sweep has run.
    void putProbe(CacheController& cache)
    {
        // Back store off, memory on, no group, maximum age 10. The step of 11 s then puts the
        // probe one second past its age.
        cache.set(textItem("probe", configuration(false, true, std::nullopt, 10)), "probe");
        m_clock.advance(11);
    }

    // An expired auto-expiring entry in the back store, written by a controller that did no sweep.
    void writeExpiredRow(const std::string& key)
    {
        // Must be set before the writer is made, because the start-up check of an active
        // application would sweep and start a timer. The state stays at background afterwards, so
        // a caller sets the one it needs.
        m_application->setState(UIKit::ApplicationState::background);
        auto writer = makeController();
        writer->set(textItem("old", configuration(true, false, std::nullopt, 10)), key);
        // Lets the row reach the back store before the writer goes away.
        writer->waitForBackgroundTasks();
        m_clock.advance(11);
    }

    // Owned first, so that every timer of a test runs on it.
    Testing::FakeClock m_timeline;
};

} // namespace

TEST_F(CacheControllerCleanUpTest, TheStartUpCheckSweepsAndStartsTheTimerOnlyForAnActiveApplication)
{
    struct Case {
        UIKit::ApplicationState state;
        bool active;
    };
    for (const auto& testCase :
        { Case { UIKit::ApplicationState::active, true }, Case { UIKit::ApplicationState::inactive, false },
            Case { UIKit::ApplicationState::background, false } }) {
        SCOPED_TRACE(static_cast<int>(testCase.state));
        writeExpiredRow("expired");
        m_application->setState(testCase.state);
        auto cache = makeController();
        cache->waitForBackgroundTasks();
        // Timer and row have to agree: an active application gives a timer and no row, the other
        // two states no timer and a row that is still there.
        EXPECT_EQ(cache->cleanUpTimer() != nullptr, testCase.active);
        EXPECT_EQ(hasRow("expired"), !testCase.active);

        // The first become-active does both.
        post(UIKit::ApplicationDidBecomeActiveNotification);
        cache->waitForBackgroundTasks();
        EXPECT_NE(cache->cleanUpTimer(), nullptr);
        EXPECT_FALSE(hasRow("expired"));
    }
}

TEST_F(CacheControllerCleanUpTest, ACheckForAControllerMadeOffTheMainThreadRunsOnTheMainQueue)
{
    std::shared_ptr<CacheController> cache;
    // After the join the controller exists, but its check still waits on the main queue. It runs
    // when the loop is drained below, so there is no timer until then.
    std::thread([&] { cache = makeController(); }).join();
    EXPECT_EQ(cache->cleanUpTimer(), nullptr);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_NE(cache->cleanUpTimer(), nullptr);
}

TEST_F(CacheControllerCleanUpTest, BecomingActiveTwiceSweepsTwiceAndLeavesOneTimer)
{
    auto cache = makeController();
    auto timer = cache->cleanUpTimer();
    ASSERT_NE(timer, nullptr);
    for (int time = 0; time < 2; ++time) {
        putProbe(*cache);
        post(UIKit::ApplicationDidBecomeActiveNotification);
        EXPECT_FALSE(inMemory(*cache, "probe"));
        // Comparing the pointers shows that the notification kept the running timer and did not
        // put a second one in its place.
        EXPECT_EQ(cache->cleanUpTimer(), timer);
    }
    EXPECT_TRUE(timer->isValid());
}

TEST_F(CacheControllerCleanUpTest, TheTimerSweepsEveryIntervalWhileTheApplicationIsActive)
{
    auto cache = makeController();
    putProbe(*cache);
    // The default interval is 900 s: at 899 nothing has fired, and one more second brings the
    // first sweep.
    m_timeline.advanceSeconds(899);
    EXPECT_TRUE(inMemory(*cache, "probe"));
    m_timeline.advanceSeconds(1);
    EXPECT_FALSE(inMemory(*cache, "probe"));
    // The first sweep took the old probe, so a new one is needed to see the second firing, at 1800
    // s.
    putProbe(*cache);
    m_timeline.advanceSeconds(900);
    EXPECT_FALSE(inMemory(*cache, "probe"));

    // Resigning stops it.
    post(UIKit::ApplicationWillResignActiveNotification);
    EXPECT_EQ(cache->cleanUpTimer(), nullptr);
    putProbe(*cache);
    // Four periods of 900 s, so a timer still running would have taken the probe.
    m_timeline.advanceSeconds(3600);
    EXPECT_TRUE(inMemory(*cache, "probe"));
}

TEST_F(CacheControllerCleanUpTest, ANewIntervalTakesEffectWithTheNextTimer)
{
    auto cache = makeController();
    // The timer made at start-up already runs with 900 s. The interval is read when a timer is
    // made, not while one runs.
    cache->setCleanUpInterval(60);
    putProbe(*cache);
    m_timeline.advanceSeconds(60);
    EXPECT_TRUE(inMemory(*cache, "probe")) << "the running timer keeps its period";
    // A timer exists, so this keeps it, still at 900 s.
    post(UIKit::ApplicationDidBecomeActiveNotification);
    EXPECT_EQ(cache->cleanUpTimer()->timeInterval(), 900);

    // Resigning drops the old timer, so that becoming active has to make a new one, which takes up
    // the 60 s.
    post(UIKit::ApplicationWillResignActiveNotification);
    post(UIKit::ApplicationDidBecomeActiveNotification);
    ASSERT_NE(cache->cleanUpTimer(), nullptr);
    EXPECT_EQ(cache->cleanUpTimer()->timeInterval(), 60);
    putProbe(*cache);
    m_timeline.advanceSeconds(60);
    EXPECT_FALSE(inMemory(*cache, "probe"));
}

TEST_F(CacheControllerCleanUpTest, AMemoryWarningDropsExactlyTheFlaggedEntriesAndTheirRowsStay)
{
    // Without an active application there is no start-up sweep and no timer, so the warning alone
    // accounts for what disappears.
    m_application->setState(UIKit::ApplicationState::background);
    auto cache = makeController();
    auto flagged = [](bool backStore) {
        auto settings = configuration(backStore, true);
        settings->setExpireOnMemoryWarning(true);
        return settings;
    };
    auto kept = configuration(false, true);
    kept->setExpireOnMemoryWarning(false);
    cache->set(textItem("memory only", flagged(false)), "memory-only");
    cache->set(textItem("backed", flagged(true)), "backed");
    cache->set(dataItem("payload", flagged(true)), "payload");
    cache->set(textItem("kept", kept), "kept");
    cache->waitForBackgroundTasks();

    post(UIKit::ApplicationDidReceiveMemoryWarningNotification);
    EXPECT_FALSE(inMemory(*cache, "memory-only"));
    EXPECT_FALSE(inMemory(*cache, "backed"));
    EXPECT_FALSE(inMemory(*cache, "payload"));
    EXPECT_TRUE(inMemory(*cache, "kept"));

    // This entry had no back store and is lost for good. The two backed ones come back from their
    // rows, one as a serialized text and one as a payload.
    EXPECT_EQ(cache->getCacheItem("memory-only"), nullptr);
    EXPECT_EQ(valueText(cache->getCacheItem("backed")), "backed");
    EXPECT_EQ(valueText(cache->getCacheItem("payload")), "payload");
    EXPECT_EQ(valueText(cache->getCacheItem("kept")), "kept");
}

TEST_F(CacheControllerCleanUpTest, TheSweepDropsExpiredEntriesButKeepsWhatDoesNotExpireByItself)
{
    m_application->setState(UIKit::ApplicationState::background);
    auto cache = makeController();
    // Storage and group are the same for all, so the entries differ in age, auto-expiration and
    // kind of item.
    auto settings = [](double age, bool autoExpiration) {
        auto result = configuration(true, true, "g", age);
        result->setAutoExpiration(autoExpiration);
        return result;
    };
    cache->set(textItem("kept serialized", settings(10, false)), "kept-serialized");
    cache->set(dataItem("kept payload", settings(10, false)), "kept-payload");
    cache->set(textItem("gone serialized", settings(10, true)), "gone-serialized");
    cache->set(dataItem("gone payload", settings(10, true)), "gone-payload");
    cache->set(dataItem("young", settings(100, true)), "young");
    cache->set(dataItem("ageless", settings(0, true)), "ageless");
    cache->waitForBackgroundTasks();
    // Now 11 s old, the entries with age 10 are past it and the one with 100 is not. An age of 0
    // means no expiry.
    m_clock.advance(11);

    cache->wipeCompleteExpiredCache();
    // Expired entries leave memory whatever their auto-expiration flag says. The flag decides
    // about the row and the payload file, which are checked further down.
    for (const char* key : { "kept-serialized", "kept-payload", "gone-serialized", "gone-payload" })
        EXPECT_FALSE(inMemory(*cache, key)) << key;
    EXPECT_TRUE(inMemory(*cache, "young"));
    EXPECT_TRUE(inMemory(*cache, "ageless"));
    cache->waitForBackgroundTasks();

    for (const char* key : { "kept-serialized", "kept-payload", "young", "ageless" })
        EXPECT_TRUE(hasRow(key)) << key;
    EXPECT_FALSE(hasRow("gone-serialized"));
    EXPECT_FALSE(hasRow("gone-payload"));
    EXPECT_TRUE(std::filesystem::exists(payloadPath("kept-payload", "g")));
    EXPECT_FALSE(std::filesystem::exists(payloadPath("gone-payload", "g")));
    EXPECT_TRUE(std::filesystem::exists(payloadPath("young", "g")));

    // Expired, but not by itself: read back from the back store, whole.
    EXPECT_EQ(valueText(cache->getCacheItem("kept-serialized")), "kept serialized");
    EXPECT_EQ(valueText(cache->getCacheItem("kept-payload")), "kept payload");
}

TEST_F(CacheControllerCleanUpTest, TrimmingRunsOnlyWhenAskedAndKeepsTheRowsForTheirReadsToDelete)
{
    m_application->setState(UIKit::ApplicationState::background);
    auto cache = makeController();
    for (const char* key : { "oldest", "middle", "newest" }) {
        // Three payloads of 100 bytes make 300 in total, and the 5 s between them give a clear
        // order of age.
        cache->set(dataItem(std::string(100, 'x'), configuration(true, false)), key);
        m_clock.advance(5);
    }
    cache->waitForBackgroundTasks();
    cache->setMaximumCacheSizeInBytes(300);
    cache->curbUsedDiskSpace();
    cache->waitForBackgroundTasks();
    EXPECT_EQ(cache->getFileStorageTotalSize(), 300u) << "within the budget: nothing goes";

    // Room for one payload but not for two: without "oldest" 200 bytes remain, still too many, and
    // without "middle" 100, which fits.
    cache->setMaximumCacheSizeInBytes(150);
    EXPECT_EQ(cache->maximumCacheSizeInBytes(), 150u);
    cache->wipeCompleteExpiredCache();
    post(UIKit::ApplicationDidBecomeActiveNotification);
    m_timeline.advanceSeconds(900);
    cache->waitForBackgroundTasks();
    EXPECT_EQ(cache->getFileStorageTotalSize(), 300u) << "neither the sweep nor the timer trims";

    cache->curbUsedDiskSpace();
    cache->waitForBackgroundTasks();
    EXPECT_FALSE(std::filesystem::exists(payloadPath("oldest")));
    EXPECT_FALSE(std::filesystem::exists(payloadPath("middle")));
    EXPECT_TRUE(std::filesystem::exists(payloadPath("newest")));
    EXPECT_EQ(rowCount(), 3);

    // The row is still there but its file is gone, so the read returns null and deletes the row in
    // the background. Hence the wait before the row is checked.
    EXPECT_EQ(cache->getCacheItem("oldest"), nullptr);
    cache->waitForBackgroundTasks();
    EXPECT_FALSE(hasRow("oldest"));
    EXPECT_EQ(valueText(cache->getCacheItem("newest")), std::string(100, 'x'));
}

TEST_F(CacheControllerCleanUpTest, TheControllerStopsObservingWhenItGoes)
{
    auto cache = makeController();
    // A weak pointer, so that the test itself does not keep the timer alive.
    std::weak_ptr<Foundation::Timer> timer = cache->cleanUpTimer();
    EXPECT_EQ(m_center.registrationCount(), 3u);
    cache.reset();
    EXPECT_EQ(m_center.registrationCount(), 0u);
    // The timer may be destroyed or still held somewhere but stopped; both will do. The order of
    // the two conditions keeps a null pointer from being dereferenced.
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    // Notifications after it has gone reach nothing.
    post(UIKit::ApplicationDidBecomeActiveNotification);
    post(UIKit::ApplicationDidReceiveMemoryWarningNotification);
}

TEST_F(CacheControllerCleanUpTest, TheApplicationsOwnNotificationsReachTheCache)
{
    // The shared application belongs to the whole process, so it is reset before and after to keep
    // this test apart from others.
    UIKit::Application::shared()->reset();
    // Filled in here instead of going through makeController, so that the notifications come from
    // the shared application and not from post on m_center.
    CacheController::Environment environment;
    environment.cachesDirectory = m_directory.path();
    environment.services = m_services;
    environment.queue = m_gate.queue();
    auto cache = CacheController::create("centralcache.db", "QVCentralCacheController", environment);
    auto warned = configuration(false, true);
    warned->setExpireOnMemoryWarning(true);
    cache->set(textItem("dropped", warned), "dropped");

    UIKit::Application::shared()->resignActive();
    EXPECT_EQ(cache->cleanUpTimer(), nullptr);
    UIKit::Application::shared()->becomeActive();
    EXPECT_NE(cache->cleanUpTimer(), nullptr);
    UIKit::Application::shared()->receiveMemoryWarning();
    EXPECT_FALSE(inMemory(*cache, "dropped"));
    UIKit::Application::shared()->reset();
}
