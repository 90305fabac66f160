/*
 * Checks the logger's switch, level and observers, and the ways a logger is handed out.
 * makeLogger() gives most tests a fresh logger, and recording or counting observers show which
 * writes were announced. The shared logger from OrvaneLoggers::CL() is checked for its settings
 * and, with the unified log captured, for staying silent. The last test walks an OrvaneLoggerSlot
 * through replacements and nulls, and follows the lifetime of each logger it drops.
 */
#include "Platform/Testing/RecordingLogSink.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerSlot.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;

namespace {

// Keeps the announced values in call order. The vectors have no lock, so this observer suits tests
// that write from one thread.
class RecordingObserver final : public OrvaneLoggerObserver {
public:
    void loggerDidChangeIsEnabled(bool isEnabled) override { enabledCalls.push_back(isEnabled); }
    void loggerDidChangeLogLevel(OrvaneLogLevel logLevel) override { levelCalls.push_back(logLevel); }
    std::vector<bool> enabledCalls;
    std::vector<OrvaneLogLevel> levelCalls;
};

// Counts the records that reach it and ignores their content, which is enough to tell whether a
// logger wrote at all.
class CountingWriter final : public OrvaneLogWriter {
public:
    void log(const OrvaneLogData&) override { ++calls; }
    std::atomic<int> calls { 0 };
};

// The logger starts enabled at level error. Tests rely on both values when they write the same
// value again or flip the switch. A null writer is replaced by a counting one.
std::shared_ptr<OrvaneCoreLogicLogger> makeLogger(std::shared_ptr<OrvaneLogWriter> writer = nullptr)
{
    if (!writer)
        writer = std::make_shared<CountingWriter>();
    return OrvaneCoreLogicLogger::create(std::move(writer), OrvaneLogLevel::error, true);
}

} // namespace

TEST(OrvaneLogLevel, RawValuesOrderTheLevels)
{
    const OrvaneLogLevel levels[] = { OrvaneLogLevel::debug, OrvaneLogLevel::info, OrvaneLogLevel::notice,
        OrvaneLogLevel::error, OrvaneLogLevel::fault };
    // The raw values run from 0 for debug to 4 for fault, and the conversion must work both ways.
    // The neighbours on either side, -1 and 5, have no level.
    for (std::int64_t raw = 0; raw < 5; ++raw) {
        EXPECT_EQ(OrvaneLogLevel::fromRaw(raw), levels[raw]);
        EXPECT_EQ(levels[raw].rawValue(), raw);
    }
    EXPECT_EQ(OrvaneLogLevel::fromRaw(-1), std::nullopt);
    EXPECT_EQ(OrvaneLogLevel::fromRaw(5), std::nullopt);
    EXPECT_LT(OrvaneLogLevel::debug, OrvaneLogLevel::info);
    EXPECT_LE(OrvaneLogLevel::error, OrvaneLogLevel::error);
    EXPECT_GT(OrvaneLogLevel::fault, OrvaneLogLevel::error);
    EXPECT_GE(OrvaneLogLevel::notice, OrvaneLogLevel::info);
}

TEST(OrvaneCoreLogicLogCategory, AcceptsExactlyGeneral)
{
    EXPECT_EQ(OrvaneCoreLogicLogCategory::general.rawValue(), "General");
    EXPECT_EQ(OrvaneCoreLogicLogCategory::default_(), OrvaneCoreLogicLogCategory::general);
    EXPECT_EQ(OrvaneCoreLogicLogCategory::fromRaw("General"), OrvaneCoreLogicLogCategory::general);
    // The match is exact, so a difference in case alone already gives no category.
    EXPECT_EQ(OrvaneCoreLogicLogCategory::fromRaw("general"), std::nullopt);
    EXPECT_EQ(OrvaneCoreLogicLogCategory::fromRaw(""), std::nullopt);
    static_assert(OrvaneLogCategory<OrvaneCoreLogicLogCategory>);
}

TEST(OrvaneLogger, EveryWriteNotifiesTheObserversEvenWithoutAChange)
{
    auto logger = makeLogger();
    auto observer = std::make_shared<RecordingObserver>();
    logger->add(observer);
    // The logger is already enabled, so this write changes nothing and must still be announced.
    // The same goes for setting the level to error below.
    logger->setIsEnabled(true);
    logger->setIsEnabled(false);
    logger->setLogLevel(OrvaneLogLevel::error);
    logger->setLogLevel(OrvaneLogLevel::debug);
    EXPECT_EQ(observer->enabledCalls, (std::vector<bool> { true, false }));
    EXPECT_EQ(
        observer->levelCalls, (std::vector<OrvaneLogLevel> { OrvaneLogLevel::error, OrvaneLogLevel::debug }));
    EXPECT_FALSE(logger->isEnabled());
    EXPECT_EQ(logger->logLevel(), OrvaneLogLevel::debug);
}

TEST(OrvaneLogger, InPlaceChangesNotifyUnlessTheyFail)
{
    auto logger = makeLogger();
    auto observer = std::make_shared<RecordingObserver>();
    logger->add(observer);
    // The switch starts as true, so the flip leaves it false and announces false once.
    logger->modifyIsEnabled([](bool& value) { value = !value; });
    logger->modifyLogLevel([](OrvaneLogLevel& level) { level = OrvaneLogLevel::fault; });
    // The function assigns true before it throws. The switch must still read false at the end, so
    // the change has to be worked on a copy or undone, and no observer may hear of it.
    EXPECT_THROW(logger->modifyIsEnabled([](bool& value) {
        value = true;
        throw std::runtime_error("abandoned");
    }),
        std::runtime_error);
    EXPECT_THROW(logger->modifyLogLevel([](OrvaneLogLevel&) { throw std::runtime_error("abandoned"); }),
        std::runtime_error);
    EXPECT_EQ(observer->enabledCalls, std::vector<bool> { false });
    EXPECT_EQ(observer->levelCalls, std::vector<OrvaneLogLevel> { OrvaneLogLevel::fault });
    EXPECT_FALSE(logger->isEnabled());
}

TEST(OrvaneLogger, ObserversAreListedOnceAndHeldWeakly)
{
    auto logger = makeLogger();
    auto twice = std::make_shared<RecordingObserver>();
    auto removed = std::make_shared<RecordingObserver>();
    std::weak_ptr<RecordingObserver> released;
    // Adding the same observer twice must leave one entry, so the single write below reaches it
    // once.
    logger->add(twice);
    logger->add(twice);
    logger->add(removed);
    {
        // The logger must not keep this observer alive. Once the block ends, the weak pointer has
        // expired, and the later write has to pass over the entry that was left behind.
        auto gone = std::make_shared<RecordingObserver>();
        released = gone;
        logger->add(gone);
    }
    EXPECT_TRUE(released.expired());
    logger->remove(removed);
    logger->setIsEnabled(true);
    EXPECT_EQ(twice->enabledCalls.size(), 1u);
    EXPECT_TRUE(removed->enabledCalls.empty());
}

TEST(OrvaneLogger, ObserversMayChangeTheListWhileBeingNotified)
{
    auto logger = makeLogger();
    auto late = std::make_shared<RecordingObserver>();
    // Changes the list from inside its own notification: it adds another observer and removes
    // itself. This would deadlock if the logger held a plain mutex while calling observers, and
    // would upset a walk over the live list.
    struct SelfRemoving final : OrvaneLoggerObserver {
        OrvaneCoreLogicLogger* logger = nullptr;
        // Points back to the object itself because remove() takes a shared pointer. This forms a
        // cycle that the test has to break at its end.
        std::shared_ptr<OrvaneLoggerObserver> self;
        std::shared_ptr<OrvaneLoggerObserver> addOnCall;
        int calls = 0;
        void loggerDidChangeIsEnabled(bool) override
        {
            ++calls;
            logger->add(addOnCall);
            logger->remove(self);
        }
        void loggerDidChangeLogLevel(OrvaneLogLevel) override { }
    };
    auto selfRemoving = std::make_shared<SelfRemoving>();
    selfRemoving->logger = logger.get();
    selfRemoving->self = selfRemoving;
    selfRemoving->addOnCall = late;
    logger->add(selfRemoving);
    logger->setIsEnabled(false); // the walk is a snapshot: `late` joins for the next write
    EXPECT_TRUE(late->enabledCalls.empty());
    // By now the list holds `late` and no longer the self-removing observer, so `late` records its
    // first value, true, and the other's count stays at 1.
    logger->setIsEnabled(true);
    EXPECT_EQ(selfRemoving->calls, 1);
    EXPECT_EQ(late->enabledCalls, std::vector<bool> { true });
    // Breaks the cycle, since otherwise the object would keep itself alive after the test.
    selfRemoving->self.reset();
}

TEST(OrvaneLogger, TheLevelOperationsWriteNothing)
{
    auto writer = std::make_shared<CountingWriter>();
    // The logger is enabled at debug, the lowest level, so neither the switch nor the level can
    // explain a count of zero.
    auto logger = OrvaneCoreLogicLogger::create(writer, OrvaneLogLevel::debug, true);
    logger->debug(OrvaneCoreLogicLogCategory::general, "debug");
    logger->info({}, "info");
    logger->notice(OrvaneCoreLogicLogCategory::general, "notice", "/a/b/Store", 42, "save(_:)");
    logger->error({}, "%s%n");
    logger->fault(OrvaneCoreLogicLogCategory::general, "fault");
    EXPECT_EQ(writer->calls, 0);
}

TEST(OrvaneLogger, SwitchLevelAndObserversMayBeUsedFromSeveralThreads)
{
    // Observers are called on whichever thread writes, so this one only counts.
    struct CountingObserver final : OrvaneLoggerObserver {
        void loggerDidChangeIsEnabled(bool) override { ++calls; }
        void loggerDidChangeLogLevel(OrvaneLogLevel) override { ++calls; }
        std::atomic<int> calls { 0 };
    };
    // Each thread adds and removes its own observer around its writes, so the list keeps changing
    // while other threads walk it. The permanent observer stays in the list throughout and must
    // miss nothing.
    auto logger = makeLogger();
    auto permanent = std::make_shared<CountingObserver>();
    logger->add(permanent);
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&logger, t] {
            auto observer = std::make_shared<CountingObserver>();
            for (int i = 0; i < 200; ++i) {
                logger->add(observer);
                logger->setIsEnabled(i % 2 == 0);
                // The remainder lies between 0 and 4, so fromRaw() has a level for it and the
                // optional may be dereferenced.
                logger->setLogLevel(*OrvaneLogLevel::fromRaw((t + i) % 5));
                (void)logger->isEnabled();
                (void)logger->logLevel();
                logger->remove(observer);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Four threads make 200 rounds with two writes each, the switch and the level, which gives
    // 1600 notifications.
    EXPECT_EQ(permanent->calls, 4 * 200 * 2);
}

namespace {

// Captures the unified log with every type enabled.
class UnifiedLogTest : public testing::Test {
protected:
    // Built before each test body, so whatever the body sends to the unified log is captured.
    Testing::CapturedLog m_log;
};

} // namespace

TEST_F(UnifiedLogTest, TheCoreLogicLoggerIsOneEnabledErrorLoggerOnTheUnifiedLog)
{
    const auto& logger = OrvaneLoggers::CL();
    ASSERT_TRUE(logger);
    // Equal pointers show that repeated calls hand out one shared logger. Changing its switch or
    // level in a test would therefore carry over into later tests.
    EXPECT_EQ(logger, OrvaneLoggers::CL());
    EXPECT_TRUE(logger->isEnabled());
    EXPECT_EQ(logger->logLevel(), OrvaneLogLevel::error);
    // The writer is held by its base type, so the cast both checks which kind it is and gives
    // access to subsystem().
    auto* writer = dynamic_cast<OrvaneOSLogWriter*>(logger->logWriter().get());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->subsystem(), "com.orvanelabs.corelogic");
}

TEST_F(UnifiedLogTest, MessagesSentToTheCoreLogicLoggerProduceNoOutput)
{
    const auto& logger = OrvaneLoggers::CL();
    logger->debug({}, "Object should be of type: Int");
    logger->info(OrvaneCoreLogicLogCategory::general, "info");
    logger->notice({}, "notice");
    logger->error(OrvaneCoreLogicLogCategory::general, "Failed to archive object: %s%n");
    logger->fault({}, "fault");
    EXPECT_TRUE(m_log.entries().empty());
}

TEST(OrvaneLoggerSlot, NeverGivesNoneASetNullPutsTheDefaultBack)
{
    OrvaneLoggerSlot<OrvaneCoreLogicLogger> slot(
        "com.orvanelabs.slot", std::make_shared<OrvaneCoreLogicOSLogExecutor>());
    // Holding this pointer keeps the default alive for the whole test, so the expiry check in the
    // loop has to leave it out.
    const auto defaultLogger = slot.defaultLogger();
    ASSERT_TRUE(defaultLogger);
    EXPECT_TRUE(defaultLogger->isEnabled());
    EXPECT_EQ(defaultLogger->logLevel(), OrvaneLogLevel::error);
    auto* writer = dynamic_cast<OrvaneOSLogWriter*>(defaultLogger->logWriter().get());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->subsystem(), "com.orvanelabs.slot");
    EXPECT_EQ(slot.logger(), defaultLogger) << "in use from the start";

    struct Step {
        const char* name;
        bool replace; // a new logger, else null
    };
    const Step steps[] = {
        { "null while the default is in use", false },
        { "a replacement", true },
        { "null after a replacement", false },
        { "a replacement of a replacement", true },
        { "null again", false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Held weakly, because a shared pointer here would itself keep the replaced logger alive
        // and the expiry check could not pass.
        std::weak_ptr<OrvaneCoreLogicLogger> before = slot.logger();
        // A local of the loop body, so from the next step on the slot alone is expected to own the
        // replacement.
        auto replacement = step.replace ? makeLogger() : nullptr;
        slot.setLogger(replacement);
        EXPECT_EQ(slot.logger(), step.replace ? replacement : defaultLogger);
        EXPECT_EQ(slot.defaultLogger(), defaultLogger) << "the default stays";
        // In the third and fifth steps a replacement gives way to null, and nothing else may still
        // hold it. In the other steps the logger in use before was the default, which stays.
        if (before.lock() != defaultLogger) {
            EXPECT_TRUE(before.expired()) << "the replaced logger is let go";
        }
    }
}
