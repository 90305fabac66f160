/*
 * Covers the core UI logging: its categories, the module-wide logger that can be replaced, and the
 * executor that writes to the system log. The logger is made on first access and shared by the
 * whole process, so tests that need an untouched process run in a child and give their verdict as
 * an exit code. The others change global state and put it back before they end.
 */
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/QuartzCore/Layer.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"
#include "QVFrameworkCoreUI/Images/ImageTools.h"
#include "QVFrameworkCoreUI/Logging/OrvaneCoreUIOSLogExecutor.h"
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreUI;
using QVFrameworkCoreLogic::OrvaneLogLevel;

TEST(OrvaneCoreUILogCategory, HasExactlyItsTwoRawValues)
{
    EXPECT_EQ(OrvaneCoreUILogCategory::fromRaw("General"), OrvaneCoreUILogCategory::general);
    EXPECT_EQ(OrvaneCoreUILogCategory::fromRaw("OrvaneTooltips"), OrvaneCoreUILogCategory::tooltips);
    // Raw values match exactly: other case, a missing prefix, an empty string and a trailing space
    // are all refused.
    for (const char* other : { "general", "Tooltips", "", "General " })
        EXPECT_FALSE(OrvaneCoreUILogCategory::fromRaw(other)) << other;
    EXPECT_EQ(OrvaneCoreUILogCategory::default_(), OrvaneCoreUILogCategory::general);
    EXPECT_EQ(OrvaneCoreUILogCategory::tooltips.rawValue(), "OrvaneTooltips");
    EXPECT_NE(std::hash<OrvaneCoreUILogCategory>()(OrvaneCoreUILogCategory::general),
        std::hash<OrvaneCoreUILogCategory>()(OrvaneCoreUILogCategory::tooltips));
    static_assert(QVFrameworkCoreLogic::OrvaneLogCategory<OrvaneCoreUILogCategory>);
}

// The first access of the process must be the one of this test, so it runs in a child process.
// Each runs as the first access of its own process (death tests run in a child process).
void readFirstFromTwoThreads()
{
    std::shared_ptr<OrvaneCoreUILogger> first, second;
    std::thread a([&] { first = OrvaneLoggers::CU(); });
    std::thread b([&] { second = OrvaneLoggers::CU(); });
    a.join();
    b.join();
    // The pointer is checked before it is followed, so a missing logger ends in exit code 1 and
    // not in a crash.
    auto* writer
        = first ? dynamic_cast<QVFrameworkCoreLogic::OrvaneOSLogWriter*>(first->logWriter().get()) : nullptr;
    bool made = first && first == second && first->isEnabled() && first->logLevel() == OrvaneLogLevel::error
        && writer && writer->subsystem() == "com.orvanelabs.coreui"
        && dynamic_cast<OrvaneCoreUIOSLogExecutor*>(writer->logExecutable().get());
    // The parent sees only how the child ended, so every condition is folded into the exit code.
    std::exit(made ? 0 : 1);
}

void writeBeforeAnyRead()
{
    auto replacement = OrvaneCoreUILogger::create(nullptr, OrvaneLogLevel::debug, false);
    OrvaneLoggers::setCU(replacement);
    bool kept = OrvaneLoggers::CU() == replacement;
    // A weak pointer watches the first logger without keeping it alive. Once the local reference
    // is gone, only the module's own can hold it, so it expires exactly when the second write lets
    // go of it.
    std::weak_ptr<OrvaneCoreUILogger> replaced = replacement;
    replacement.reset();
    OrvaneLoggers::setCU(OrvaneCoreUILogger::create(nullptr, OrvaneLogLevel::fault, true));
    std::exit(kept && replaced.expired() ? 0 : 1);
}

TEST(OrvaneLoggersCUDeathTest, TwoThreadsReadingFirstGetOneEnabledErrorLogger)
{
    EXPECT_EXIT(readFirstFromTwoThreads(), testing::ExitedWithCode(0), "");
}

TEST(OrvaneLoggersCUDeathTest, AWriteBeforeAnyReadIsWhatLaterReadsGetAndReleasesTheOneItReplaces)
{
    EXPECT_EXIT(writeBeforeAnyRead(), testing::ExitedWithCode(0), "");
}

TEST(OrvaneLoggersCU, ANullWritePutsTheDefaultBackSoTheModuleAlwaysHasALogger)
{
    struct Case {
        const char* name;
        bool replacedFirst;
    };
    // The replacement is disabled and at debug level, the opposite of the default's enabled and
    // error, so the checks below cannot pass on a replacement left in place.
    const Case cases[] = { { "over the default", false }, { "over a replacement", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The logger found is put back at the end.
        Testing::Restoring<std::shared_ptr<OrvaneCoreUILogger>> scope([] { return OrvaneLoggers::CU(); },
            [](auto restored) { OrvaneLoggers::setCU(std::move(restored)); },
            c.replacedFirst ? OrvaneCoreUILogger::create(nullptr, OrvaneLogLevel::debug, false) : nullptr);
        OrvaneLoggers::setCU(nullptr);
        auto logger = OrvaneLoggers::CU();
        ASSERT_TRUE(logger);
        auto* writer = dynamic_cast<QVFrameworkCoreLogic::OrvaneOSLogWriter*>(logger->logWriter().get());
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->subsystem(), "com.orvanelabs.coreui");
        EXPECT_TRUE(logger->isEnabled());
        EXPECT_EQ(logger->logLevel(), OrvaneLogLevel::error);
        // A second null write must give the same object again and not a fresh logger with equal
        // settings.
        OrvaneLoggers::setCU(nullptr);
        EXPECT_EQ(OrvaneLoggers::CU(), logger) << "the one default";
        // The image tools log a layer they cannot draw through it.
        EXPECT_EQ(imageWith(*QuartzCore::Layer::create()), nullptr);
    }
}

TEST(OrvaneCoreUIOSLogExecutor, WritesOnlyTypesTheLogHasEnabledWithTheDefaultPrivacy)
{
    // The local reference keeps the sink readable after it has been swapped out below.
    auto sink = std::make_shared<Testing::RecordingLogSink>();
    auto previousSink = OSLog::Sink::replace(sink);
    auto previousLevel = OSLog::Configuration::level();
    // At the default level debug is off and error is on, so one of the two calls below should
    // leave an entry.
    OSLog::Configuration::setLevel(OSLog::Configuration::Level::default_);

    OrvaneCoreUIOSLogExecutor executor;
    OSLog::Logger logger("com.orvanelabs.coreui", "OrvaneTooltips");
    executor.log(logger, OSLog::LogType::debug, "not enabled");
    executor.log(logger, OSLog::LogType::error, "L:0012 Popup.swift (show): shown");

    // Put back before the first assertion: ASSERT_EQ returns at once on failure and would
    // otherwise leave the test's level and sink to later tests.
    OSLog::Configuration::setLevel(previousLevel);
    OSLog::Sink::replace(previousSink);
    auto entries = sink->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].subsystem, "com.orvanelabs.coreui");
    EXPECT_EQ(entries[0].category, "OrvaneTooltips");
    EXPECT_EQ(entries[0].type, OSLog::LogType::error);
    EXPECT_EQ(entries[0].message, "L:0012 Popup.swift (show): shown");
    // The executor adds no privacy of its own, so the message is recorded as private.
    EXPECT_EQ(entries[0].privacy, OSLog::Privacy::private_);
}
