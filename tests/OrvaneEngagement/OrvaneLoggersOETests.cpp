/*
 * Checks the engagement logging pieces: the category's raw values, the shared logger's creation
 * with its defaults, and the executor's filtering by enabled log type. Two of the tests touch
 * process-wide state and contain it differently. The logger test does its work in a child process,
 * while the executor test swaps the global sink and level and puts them back before it asserts.
 */
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"
#include "OrvaneEngagement/Logging/OrvaneOrvaneEngagementOSLogExecutor.h"
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace OrvaneEngagement;
using QVFrameworkCoreLogic::OrvaneLogLevel;

TEST(OrvaneOrvaneEngagementLogCategory, HasExactlyItsTwoRawValues)
{
    EXPECT_EQ(
        OrvaneOrvaneEngagementLogCategory::fromRaw("General"), OrvaneOrvaneEngagementLogCategory::general);
    EXPECT_EQ(OrvaneOrvaneEngagementLogCategory::fromRaw("CleverTap"),
        OrvaneOrvaneEngagementLogCategory::cleverTap);
    // Near misses show that matching is exact: wrong case, an empty string and a trailing space
    // are each refused.
    for (const char* other : { "clevertap", "general", "", "CleverTap " })
        EXPECT_FALSE(OrvaneOrvaneEngagementLogCategory::fromRaw(other)) << other;
    EXPECT_EQ(OrvaneOrvaneEngagementLogCategory::default_(), OrvaneOrvaneEngagementLogCategory::general);
    // Stricter than hashing requires, since unequal values may share a hash; here the two
    // categories must differ.
    EXPECT_NE(std::hash<OrvaneOrvaneEngagementLogCategory>()(OrvaneOrvaneEngagementLogCategory::general),
        std::hash<OrvaneOrvaneEngagementLogCategory>()(OrvaneOrvaneEngagementLogCategory::cleverTap));
    static_assert(QVFrameworkCoreLogic::OrvaneLogCategory<OrvaneOrvaneEngagementLogCategory>);
}

// Runs as the first read of its own process (death tests run in a child process).
void readFirstFromTwoThreads()
{
    // These hold the addresses of the references OE() returns, so comparing them shows whether
    // both threads got the same shared_ptr object, not just equal ones.
    const std::shared_ptr<OrvaneEngagementLogger>* first = nullptr;
    const std::shared_ptr<OrvaneEngagementLogger>* second = nullptr;
    std::thread a([&] { first = &OrvaneLoggers::OE(); });
    std::thread b([&] { second = &OrvaneLoggers::OE(); });
    // Both joins must come before the pointers are read, as the threads write them without a lock.
    a.join();
    b.join();
    const auto& logger = *first;
    // The cast gives null for another writer type, so the chain below tests writer before using
    // it.
    auto* writer = dynamic_cast<QVFrameworkCoreLogic::OrvaneOSLogWriter*>(logger->logWriter().get());
    bool made = first == second && logger && logger->isEnabled()
        && logger->logLevel() == OrvaneLogLevel::error && writer
        && writer->subsystem() == "com.orvanelabs.engagement"
        && dynamic_cast<OrvaneOrvaneEngagementOSLogExecutor*>(writer->logExecutable().get());
    // The exit code is how the child reports its result to the parent; the empty pattern in
    // EXPECT_EXIT accepts whatever it prints.
    std::exit(made ? 0 : 1);
}

// The suite name ends in DeathTest, which makes googletest run it ahead of ordinary suites.
TEST(OrvaneLoggersOEDeathTest, TwoThreadsReadingFirstGetOneEnabledErrorLogger)
{
    EXPECT_EXIT(readFirstFromTwoThreads(), testing::ExitedWithCode(0), "");
}

TEST(OrvaneOrvaneEngagementOSLogExecutor, WritesOnlyTypesTheLogHasEnabledWithTheDefaultPrivacy)
{
    auto sink = std::make_shared<Testing::RecordingLogSink>();
    auto previousSink = OSLog::Sink::replace(sink);
    auto previousLevel = OSLog::Configuration::level();
    // At this level debug is off and error is on, so just the second of the two log calls below
    // should reach the sink.
    OSLog::Configuration::setLevel(OSLog::Configuration::Level::default_);

    OrvaneOrvaneEngagementOSLogExecutor executor;
    OSLog::Logger logger("com.orvanelabs.engagement", "CleverTap");
    executor.log(logger, OSLog::LogType::debug, "not enabled");
    executor.log(logger, OSLog::LogType::error, "L:0042 Service (start): failed");

    // Restored before the checks because ASSERT_EQ returns on failure, which would leave the
    // recording sink and level in place for later tests.
    OSLog::Configuration::setLevel(previousLevel);
    OSLog::Sink::replace(previousSink);
    auto entries = sink->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].subsystem, "com.orvanelabs.engagement");
    EXPECT_EQ(entries[0].category, "CleverTap");
    EXPECT_EQ(entries[0].type, OSLog::LogType::error);
    EXPECT_EQ(entries[0].message, "L:0042 Service (start): failed");
    // The log call names no privacy, so this is the executor's own default.
    EXPECT_EQ(entries[0].privacy, OSLog::Privacy::private_);
}
