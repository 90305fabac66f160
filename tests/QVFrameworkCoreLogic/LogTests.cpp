/*
 * Tests the logging path from the level functions and the bridge, through a log's options and
 * writer, to the finished console line. A recording writer stands at the end of that path in most
 * log tests and keeps the records that got through, so filtering, message building and caller
 * positions can be read back. Tests on the process-wide log save its options and writer first and
 * restore them afterwards, because later tests expect it disabled and without a writer. The
 * console tests pin time zone, locale and date, so the expected text can be written out in full.
 */
#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Logging/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogBridge.h"
#include "QVFrameworkCoreLogic/Logging/LogConsoleWriter.h"
#include "QVFrameworkCoreLogic/Logging/LogFunctions.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using LogType = Log::LogType;
using LogOptions = Log::LogOptions;

namespace {

// Keeps each record it is handed instead of printing it. The lock covers the record list only, so
// several threads may log at once, but the format options are not guarded.
class RecordingWriter final : public LogWriter {
public:
    std::shared_ptr<Log::FormatOptions> formatOptions() const override { return m_formatOptions; }
    void setFormatOptions(std::shared_ptr<Log::FormatOptions> formatOptions) override
    {
        m_formatOptions = std::move(formatOptions);
    }
    void log(const Log::LogData& data) override
    {
        std::lock_guard guard(m_lock);
        m_records.push_back(data);
    }
    // Returns a copy made under the lock, so a test can walk the result while other threads are
    // still appending.
    std::vector<Log::LogData> records() const
    {
        std::lock_guard guard(m_lock);
        return m_records;
    }

private:
    // Gives the writer usable options from the start; recording does not read them.
    std::shared_ptr<Log::FormatOptions> m_formatOptions = Log::FormatOptions::create(false, false, "");
    mutable std::mutex m_lock;
    std::vector<Log::LogData> m_records;
};

// Tests that configure the shared instance put it back as they found it.
class SharedLogTest : public testing::Test {
protected:
    // Runs before the test body, so what is saved is the state from before the test's own changes.
    void SetUp() override
    {
        m_options = Log::default_()->logOptions();
        m_writer = Log::default_()->logWriter();
    }
    // GoogleTest calls this even after a fatal assertion in the body, so a failed test does not
    // leave its writer on the shared log.
    void TearDown() override
    {
        Log::default_()->setLogOptions(m_options);
        Log::default_()->setLogWriter(m_writer);
    }

private:
    LogOptions m_options {};
    std::shared_ptr<LogWriter> m_writer;
};

// Reduces records to their texts in arrival order, so one comparison checks content, order and
// count.
std::vector<std::string> messages(const std::vector<Log::LogData>& records)
{
    std::vector<std::string> out;
    out.reserve(records.size());
    for (const auto& record : records)
        out.push_back(record.message());
    return out;
}

} // namespace

TEST(LogType, RawValuesAreTheLevelMarks)
{
    struct Case {
        LogType type;
        const char* mark;
    };
    const Case cases[] = {
        { LogType::debug, "\u26AB\uFE0F" },
        { LogType::info, "\U0001F535" },
        { LogType::warning, "\u2622\uFE0F" },
        { LogType::error, "\u26D4\uFE0F" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(c.type.rawValue(), c.mark);
        EXPECT_EQ(LogType::fromRaw(c.mark), c.type);
    }
    EXPECT_EQ(LogType::fromRaw("\u26AB"), std::nullopt); // without the variation selector
    EXPECT_EQ(LogType::fromRaw("debug"), std::nullopt);
    EXPECT_EQ(LogType::fromRaw(""), std::nullopt);
}

TEST(LogOptions, DefaultIsAllOnAndNoneAllOff)
{
    // The first switch turns the whole log on or off; the other four stand for debug, info,
    // warning and error, in that order.
    EXPECT_EQ(LogOptions::default_, (LogOptions { true, true, true, true, true }));
    EXPECT_EQ(LogOptions::none, (LogOptions { false, false, false, false, false }));
}

TEST_F(SharedLogTest, TheSharedInstanceStartsDisabledAndWithoutAWriter)
{
    // Two calls must give the same object, otherwise settings made through one would not reach the
    // other.
    EXPECT_EQ(Log::default_(), Log::default_());
    EXPECT_EQ(Log::default_()->logOptions(), LogOptions::none);
    EXPECT_EQ(Log::default_()->logWriter(), nullptr);
    // Untouched, every level function and bridge call writes nothing (there is no writer to call).
    logDebug("debug");
    logError("error");
    LogBridge::error("error");
}

TEST_F(SharedLogTest, RecordsPassOnlyWhenEnabledWithAWriterAndTheirLevelOn)
{
    auto writer = std::make_shared<RecordingWriter>();
    Log::default_()->setLogWriter(writer);
    // All four levels are on here, but the first switch is off, so the error below must not reach
    // the writer.
    Log::default_()->setLogOptions(LogOptions { false, true, true, true, true });
    EXPECT_FALSE(Log::default_()->writesDebug());
    logError("disabled");
    // Only warnings are off, so three of the four calls below leave a record.
    Log::default_()->setLogOptions(LogOptions { true, true, true, false, true });
    EXPECT_TRUE(Log::default_()->writesDebug());
    logDebug("debug");
    logInfo("info");
    logWarning("warning dropped");
    logError("error");
    // This is a snapshot of the first three records; the later checks fetch the list again.
    auto records = writer->records();
    EXPECT_EQ(messages(records), (std::vector<std::string> { "debug", "info", "error" }));
    // Stops the test on a wrong count, before the indexing below could read past the end.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type(), LogType::debug);
    EXPECT_EQ(records[1].type(), LogType::info);
    EXPECT_EQ(records[2].type(), LogType::error);

    // The reverse case: only warnings pass, so the count grows from 3 to 4 and the last text is
    // "warning".
    Log::default_()->setLogOptions(LogOptions { true, false, false, true, false });
    EXPECT_FALSE(Log::default_()->writesDebug());
    logDebug("dropped");
    logInfo("dropped");
    logWarning("warning");
    logError("dropped");
    EXPECT_EQ(messages(writer->records()).back(), "warning");
    EXPECT_EQ(writer->records().size(), 4u);
}

TEST_F(SharedLogTest, RecordsCarryTheCallersPositionAndTheCurrentDate)
{
    auto writer = std::make_shared<RecordingWriter>();
    Log::default_()->setLogWriter(writer);
    Log::default_()->setLogOptions(LogOptions::default_);
    // Taken before the calls, this is the lower bound for the record's date; a second reading
    // after them is the upper bound.
    auto before = Foundation::Date::now();
    // The + 1 points at the logging call on the next source line, so the two lines must stay
    // together.
    int line = __LINE__ + 1;
    logWarning("here");
    // A position passed explicitly replaces the caller's own, and the empty braces mean no format
    // arguments.
    Log::default_()->error("explicit", {}, "/a/b/Store", 42, "save(_:)");
    auto records = writer->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].filename(), __FILE__);
    EXPECT_EQ(records[0].line(), line);
    // GoogleTest puts the test's code in a method called TestBody. Searching for that part allows
    // for compilers that add more to the function name.
    EXPECT_NE(records[0].function().find("TestBody"), std::string::npos);
    EXPECT_GE(records[0].date(), before);
    EXPECT_LE(records[0].date(), Foundation::Date::now());
    EXPECT_EQ(records[1].filename(), "/a/b/Store");
    EXPECT_EQ(records[1].line(), 42);
    EXPECT_EQ(records[1].function(), "save(_:)");
}

TEST_F(SharedLogTest, MessagesWithoutArgumentsAreLiteralAndArgumentsGoThroughTheCheckedFormatter)
{
    auto writer = std::make_shared<RecordingWriter>();
    Log::default_()->setLogWriter(writer);
    Log::default_()->setLogOptions(LogOptions::default_);
    // Without arguments a lone percent sign is plain text, not a bad format. With arguments the
    // text is a format, and if it does not fit them, as in "%d and %d" with one value, it is
    // logged unexpanded.
    logInfo("%");
    logInfo("%s%n");
    logInfo("%d of %@", { 3, "five" });
    logInfo("%s%n", { "x" });
    logInfo("%d and %d", { 1 });
    // The bridge calls pass a message but no arguments, so their percent signs stay literal too.
    LogBridge::debug("50% done");
    LogBridge::warning("%s%n%@");
    EXPECT_EQ(messages(writer->records()),
        (std::vector<std::string> { "%", "%s%n", "3 of five", "%s%n", "%d and %d", "50% done", "%s%n%@" }));
}

TEST_F(SharedLogTest, TheBridgeRunsEachLevelOnTheSharedInstance)
{
    auto writer = std::make_shared<RecordingWriter>();
    Log::default_()->setLogWriter(writer);
    Log::default_()->setLogOptions(LogOptions::default_);
    // The line numbers 1 to 4 follow the order of the levels, which lets the loop below check
    // index i against line i + 1.
    LogBridge::debug("d", "/x/Equation", 1, "solve()");
    LogBridge::info("i", "/x/Equation", 2, "solve()");
    LogBridge::warning("w", "/x/Equation", 3, "solve()");
    LogBridge::error("e", "/x/Equation", 4, "solve()");
    auto records = writer->records();
    ASSERT_EQ(records.size(), 4u);
    const LogType types[] = { LogType::debug, LogType::info, LogType::warning, LogType::error };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].type(), types[i]);
        EXPECT_EQ(records[i].line(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(records[i].filename(), "/x/Equation");
    }
}

TEST(Log, InstancesKeepTheirOwnOptionsAndWriter)
{
    auto writer = std::make_shared<RecordingWriter>();
    auto log = Log::create(writer, LogOptions::default_);
    EXPECT_NE(log, Log::default_());
    EXPECT_TRUE(log->writesDebug());
    log->warning("own");
    EXPECT_EQ(messages(writer->records()), std::vector<std::string> { "own" });
    // Taking the writer away silences the log even with all options on: writesDebug turns false
    // and the next record is lost, not held for later.
    log->setLogWriter(nullptr);
    EXPECT_FALSE(log->writesDebug());
    log->warning("dropped");
    EXPECT_EQ(writer->records().size(), 1u);
}

// Changes options and writer from this thread while three others log. How many records get through
// depends on timing, so the test checks only that those which arrive are whole.
TEST(Log, OptionsAndWriterMayChangeWhileOtherThreadsLog)
{
    auto writer = std::make_shared<RecordingWriter>();
    auto log = Log::create(writer, LogOptions::default_);
    std::atomic<bool> stop { false };
    std::vector<std::thread> loggers;
    loggers.reserve(3);
    for (int t = 0; t < 3; ++t) {
        // The lambda captures the log and the stop flag by reference, so the threads must be
        // joined before these locals go out of scope.
        loggers.emplace_back([&] {
            while (!stop)
                log->error("%d", { 1 });
        });
    }
    for (int i = 0; i < 200; ++i) {
        // The two cycles have different lengths, 2 and 3, so the loggers can meet each pairing of
        // options on or off with writer set or null, repeating after six steps.
        log->setLogOptions(i % 2 ? LogOptions::default_ : LogOptions::none);
        log->setLogWriter(i % 3 ? writer : nullptr);
    }
    // The flag has to be set before the joins, since the loggers loop until they see it.
    stop = true;
    for (auto& thread : loggers)
        thread.join();
    for (const auto& record : writer->records())
        EXPECT_EQ(record.message(), "1");
}

namespace {

// Console lines depend on the time zone and locale the writer's formatter is made with.
class LogConsoleWriterTest : public testing::Test {
protected:
    // 2024-01-01 14:03:07.251 UTC (half a millisecond in, so no rounding can move it).
    static Foundation::Date date() { return Foundation::Date::fromTimeIntervalSince1970(1704117787.2515); }
    // Builds a record in which only line and function vary; level, date, text and file stay fixed
    // for the expected lines.
    static Log::LogData warning(std::int64_t line, std::string function = "save(_:)")
    {
        return Log::LogData(LogType::warning, date(), "disk full", "/a/b/Store", line, std::move(function));
    }

private:
    // Fixture members are built before the test body runs, so both settings are in place when a
    // test creates its writer. They are undone when the fixture is destroyed.
    Testing::ScopedTimeZone m_timeZone { Foundation::TimeZone::utc() };
    Testing::ScopedLocale m_locale { "en_US_POSIX" };
};

} // namespace

TEST_F(LogConsoleWriterTest, BuildsTheLineFromTheEnabledPrefixes)
{
    struct Case {
        bool prefixDate;
        bool prefixFileFunctionAndLine;
        std::int64_t line;
        const char* function;
        const char* expected;
    };
    // Line numbers are zero-padded to four places, with a minus sign counted in the width: 7 gives
    // 0007, -42 gives -042, and 12345 is not cut. The path /a/b/Store shrinks to Store, and the
    // function name ends before its parenthesis, so save(_:) prints as save while init stays
    // whole.
    const Case cases[] = {
        { true, true, 42, "save(_:)", "2024-01-01 14:03:07.251 \u2622\uFE0F: 0042 Store (save): disk full" },
        { false, true, 7, "save(_:)", "\u2622\uFE0F: 0007 Store (save): disk full" },
        { false, true, 12345, "viewDidLoad()", "\u2622\uFE0F: 12345 Store (viewDidLoad): disk full" },
        { false, true, -42, "init", "\u2622\uFE0F: -042 Store (init): disk full" },
        { true, false, 42, "save(_:)", "2024-01-01 14:03:07.251 \u2622\uFE0F: disk full" },
        { false, false, 42, "save(_:)", "\u2622\uFE0F: disk full" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto writer = LogConsoleWriter::create(
            Log::FormatOptions::create(c.prefixDate, c.prefixFileFunctionAndLine, "yyyy-MM-dd HH:mm:ss.SSS"));
        EXPECT_EQ(writer->line(warning(c.line, c.function)), c.expected);
    }
}

TEST_F(LogConsoleWriterTest, KeepsItsDatePatternButReadsThePrefixSwitchesAtEveryLine)
{
    auto options = Log::FormatOptions::create(true, false, "HH:mm");
    auto writer = LogConsoleWriter::create(options);
    // The pattern is fixed when the writer is created, so this change has no effect and the line
    // still shows 14:03.
    options->setDateFormat("yyyy");
    EXPECT_EQ(writer->line(warning(1)), "14:03 \u2622\uFE0F: disk full");
    options->setPrefixDate(false);
    options->setPrefixFileFunctionAndLine(true);
    EXPECT_EQ(writer->line(warning(1)), "\u2622\uFE0F: 0001 Store (save): disk full");
    // Even a whole new options object changes only the prefixes: the date returns, but in the
    // first pattern HH:mm, not as a year.
    writer->setFormatOptions(Log::FormatOptions::create(true, false, "yyyy"));
    EXPECT_EQ(writer->line(warning(1)), "14:03 \u2622\uFE0F: disk full");
}

TEST_F(LogConsoleWriterTest, PrintsOneLineToStandardOutput)
{
    auto writer = LogConsoleWriter::create(Log::FormatOptions::create(false, false, ""));
    // Capture must start before the write, and fetching the text ends it. The expected string
    // holds exactly one newline and an untouched percent sign.
    testing::internal::CaptureStdout();
    writer->log(Log::LogData(LogType::error, date(), "50% done", "", 1, "f"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\u26D4\uFE0F: 50% done\n");
}
