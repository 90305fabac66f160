/*
 * Checks how log records become single lines of text on two routes, the unified log and the
 * console. record() builds the data with a fixed time, a writer shapes it, and the executor behind
 * the writer keeps the result, so a test logs first and compares the kept calls afterwards. Two
 * tests use the real executors instead, one with the unified log captured and one with standard
 * output captured.
 */
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Logging/DefaultOrvaneConsoleLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneConsoleLogWriter.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;

namespace {

// One call as the executor received it. The logger's address is kept for comparing identity, while
// subsystem and category are copied out during the call, so later checks need not read through the
// pointer.
struct ExecutedLog {
    const OSLog::Logger* logger;
    std::string subsystem;
    std::string category;
    OSLog::LogType level;
    std::string message;
};

class RecordingOSLogExecutor final : public OrvaneOSLogExecutable {
public:
    // The lock covers the push because one writer may be used from several threads, and they all
    // end up in this one vector.
    void log(const OSLog::Logger& logger, OSLog::LogType level, std::string_view message) override
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back({ &logger, logger.subsystem(), logger.category(), level, std::string(message) });
    }
    // Returns a copy made under the lock, so the caller's list stays fixed even if more calls come
    // in.
    std::vector<ExecutedLog> calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }

private:
    mutable std::mutex m_lock;
    std::vector<ExecutedLog> m_calls;
};

// Has no lock, unlike the unified log recorder, so it must be used from one thread at a time.
class RecordingConsoleExecutor final : public OrvaneConsoleLogExecutable {
public:
    void log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// 2024-01-01 14:03:07.251 UTC (half a millisecond in, so no rounding can move it).
Foundation::Date sampleDate()
{
    return Foundation::Date::fromTimeIntervalSince1970(1704117787.2515);
}

// The defaults give the writers something to cut: "/a/b/Store" is shown as "Store" and "save(_:)"
// as "save". A test that passes just a level therefore expects "L:0042 Store (save): disk full" on
// the unified log.
OrvaneLogData record(OrvaneLogLevel level, std::string category = "General",
    std::string filename = "/a/b/Store", std::int64_t line = 42, std::string function = "save(_:)",
    std::string message = "disk full")
{
    return OrvaneLogData(level, sampleDate(), std::move(message), std::move(category), std::move(filename),
        line, std::move(function));
}

} // namespace

TEST(OrvaneOSLogWriter, WritesLineFileFunctionAndMessageWithTheLevelsLogType)
{
    struct Case {
        OrvaneLogLevel level;
        OSLog::LogType type;
    };
    // The rows are in the order they are written, since call i is compared with row i. Notice is
    // the level whose log type goes by another name, default_.
    const Case cases[] = {
        { OrvaneLogLevel::debug, OSLog::LogType::debug },
        { OrvaneLogLevel::info, OSLog::LogType::info },
        { OrvaneLogLevel::notice, OSLog::LogType::default_ },
        { OrvaneLogLevel::error, OSLog::LogType::error },
        { OrvaneLogLevel::fault, OSLog::LogType::fault },
    };
    auto executor = std::make_shared<RecordingOSLogExecutor>();
    auto writer = OrvaneOSLogWriter::create("com.orvanelabs.corelogic", executor);
    for (const auto& c : cases)
        writer->log(record(c.level));
    auto calls = executor->calls();
    // A wrong count ends the test here, so the loop below cannot index past the table.
    ASSERT_EQ(calls.size(), 5u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].level, cases[i].type);
        EXPECT_EQ(calls[i].message, "L:0042 Store (save): disk full");
        EXPECT_EQ(calls[i].subsystem, "com.orvanelabs.corelogic");
        EXPECT_EQ(calls[i].category, "General");
    }
}

TEST(OrvaneOSLogWriter, ShapesFunctionFileAndLineTexts)
{
    struct Case {
        const char* filename;
        std::int64_t line;
        const char* function;
        const char* expected;
    };
    // The line number is padded with zeros to four characters, sign included: 7 gives 0007, -42
    // gives -042, and 12345 stays whole. The file is the last path component, so "/a/b/" gives "b"
    // and "/" stays "/". The function is cut at its first parenthesis, so "(x)" becomes empty. An
    // empty file name leaves two spaces in a row.
    const Case cases[] = {
        { "/a/b/Store", 7, "viewDidLoad()", "L:0007 Store (viewDidLoad): m" },
        { "/a/b/Store", 12345, "init", "L:12345 Store (init): m" },
        { "Store.swift", -42, "f(a:b:)", "L:-042 Store.swift (f): m" },
        { "/a/b/", 1, "(x)", "L:0001 b (): m" },
        { "/", 1, "g", "L:0001 / (g): m" },
        { "", 0, "", "L:0000  (): m" },
    };
    auto executor = std::make_shared<RecordingOSLogExecutor>();
    auto writer = OrvaneOSLogWriter::create("s", executor);
    for (const auto& c : cases)
        writer->log(record(OrvaneLogLevel::error, "General", c.filename, c.line, c.function, "m"));
    auto calls = executor->calls();
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].message, cases[i].expected);
}

TEST(OrvaneOSLogWriter, KeepsOnePlatformLoggerPerCategory)
{
    auto executor = std::make_shared<RecordingOSLogExecutor>();
    auto writer = OrvaneOSLogWriter::create("com.orvanelabs.corelogic", executor);
    writer->log(record(OrvaneLogLevel::error, "General"));
    writer->log(record(OrvaneLogLevel::error, "Network"));
    writer->log(record(OrvaneLogLevel::fault, "General"));
    auto calls = executor->calls();
    ASSERT_EQ(calls.size(), 3u);
    // Different categories must have different loggers, while the third record, in General again,
    // must reuse the first one even though its level differs.
    EXPECT_NE(calls[0].logger, calls[1].logger);
    EXPECT_EQ(calls[0].logger, calls[2].logger);
    EXPECT_EQ(calls[1].category, "Network");
}

TEST(OrvaneOSLogWriter, MayBeUsedFromSeveralThreads)
{
    auto executor = std::make_shared<RecordingOSLogExecutor>();
    auto writer = OrvaneOSLogWriter::create("s", executor);
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&writer, t] {
            // The offset t makes the threads start on different categories, 0 to 3, and then
            // overlap on the same seven, so several of them may ask for a new category's logger at
            // about the same time.
            for (int i = 0; i < 100; ++i)
                writer->log(record(OrvaneLogLevel::error, "Category" + std::to_string((t + i) % 7)));
        });
    }
    for (auto& thread : threads)
        thread.join();
    auto calls = executor->calls();
    ASSERT_EQ(calls.size(), 400u);
    std::map<std::string, const OSLog::Logger*> loggers;
    for (const auto& call : calls) {
        // emplace keeps the first logger seen for a category and leaves it alone afterwards. A
        // second logger made for the same category in a race would therefore differ from
        // it->second.
        auto [it, inserted] = loggers.emplace(call.category, call.logger);
        EXPECT_EQ(it->second, call.logger);
    }
    EXPECT_EQ(loggers.size(), 7u);
}

TEST(OrvaneCoreLogicOSLogExecutor, WritesOnlyTypesTheLoggerHasEnabled)
{
    // At this level the debug and info types are off, so of the three records below just the fault
    // is captured.
    Testing::CapturedLog log(OSLog::Configuration::Level::default_);
    auto writer = OrvaneOSLogWriter::create(
        "com.orvanelabs.corelogic", std::make_shared<OrvaneCoreLogicOSLogExecutor>());
    writer->log(record(OrvaneLogLevel::debug));
    writer->log(record(OrvaneLogLevel::info));
    // The percent signs must arrive unchanged, which shows that the message is not used as a
    // format string.
    writer->log(record(OrvaneLogLevel::fault, "General", "/a/b/Store", 42, "save(_:)", "50% %s%n"));
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = entries[0];
    EXPECT_EQ(entry.subsystem, "com.orvanelabs.corelogic");
    EXPECT_EQ(entry.category, "General");
    EXPECT_EQ(entry.type, OSLog::LogType::fault);
    EXPECT_EQ(entry.message, "L:0042 Store (save): 50% %s%n");
    EXPECT_EQ(entry.privacy, OSLog::Privacy::private_);
}

namespace {

// Console lines depend on the time zone and locale the writer's formatter is made with.
class OrvaneConsoleLogWriterTest : public testing::Test {
private:
    // Fixture members are built before the test body runs, so the zone and locale are already set
    // when a test creates its writer. They are put in place here rather than in the tests because
    // a formatter made earlier would not follow them.
    Testing::ScopedTimeZone m_timeZone { Foundation::TimeZone::utc() };
    Testing::ScopedLocale m_locale { "en_US_POSIX" };
};

} // namespace

TEST_F(OrvaneConsoleLogWriterTest, WritesTheConsoleLineWithEachLevelsMark)
{
    struct Case {
        OrvaneLogLevel level;
        const char* expected;
    };
    // The same fields as on the unified log, in another order: the time and the level's mark come
    // first, then category, file, function without parentheses, and line. The sample time has
    // 251.5 milliseconds and is shown as .251.
    const Case cases[] = {
        { OrvaneLogLevel::debug, "[14:03:07.251 \u26AB\uFE0F] - General - Store save L:0042 - disk full" },
        { OrvaneLogLevel::info, "[14:03:07.251 \U0001F535] - General - Store save L:0042 - disk full" },
        { OrvaneLogLevel::notice, "[14:03:07.251 \u2622\uFE0F] - General - Store save L:0042 - disk full" },
        { OrvaneLogLevel::error, "[14:03:07.251 \u26D4\uFE0F] - General - Store save L:0042 - disk full" },
        { OrvaneLogLevel::fault, "[14:03:07.251 \U0001F525] - General - Store save L:0042 - disk full" },
    };
    auto executor = std::make_shared<RecordingConsoleExecutor>();
    OrvaneConsoleLogWriter writer(executor);
    for (const auto& c : cases)
        writer.log(record(c.level));
    ASSERT_EQ(executor->lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(executor->lines[i], cases[i].expected);
}

TEST_F(OrvaneConsoleLogWriterTest, ShapesFunctionAndLineAsTheUnifiedLogWriterDoes)
{
    auto executor = std::make_shared<RecordingConsoleExecutor>();
    OrvaneConsoleLogWriter writer(executor);
    writer.log(record(OrvaneLogLevel::error, "Network", "/x/ViewController", 7, "viewDidLoad()", "shown"));
    writer.log(record(OrvaneLogLevel::error, "General", "Model", -42, "init", "made"));
    OrvaneConsoleLogWriter copy = writer; // copies share the executor and the formatter
    // This line must come third in the same list, after the two from the original writer.
    copy.log(record(OrvaneLogLevel::error, "General", "Model", 12345, "f", "copied"));
    EXPECT_EQ(executor->lines,
        (std::vector<std::string> {
            "[14:03:07.251 \u26D4\uFE0F] - Network - ViewController viewDidLoad L:0007 - shown",
            "[14:03:07.251 \u26D4\uFE0F] - General - Model init L:-042 - made",
            "[14:03:07.251 \u26D4\uFE0F] - General - Model f L:12345 - copied",
        }));
}

TEST(DefaultOrvaneConsoleLogExecutor, PrintsTheTextAndOneNewline)
{
    DefaultOrvaneConsoleLogExecutor executor;
    // Capturing has to start before the call, and reading the captured text ends it. The "%s" must
    // come out as it stands.
    testing::internal::CaptureStdout();
    executor.log("50% done %s");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "50% done %s\n");
}
