/*
 * Checks that a logger drops entries below the process-wide configured level, hands the others
 * unchanged to the current sink, and that the syslog sink's text hides private messages. The
 * fixture puts a capturing sink in place of the current one, so a log call ends as an Entry in a
 * vector that the test reads back. The level, the private-data switch and the sink are shared by
 * the whole process, so they are saved before each test and put back after it.
 */
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/OSLog/Sink.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace OSLog;

namespace {

class CapturingSink final : public Sink {
public:
    // Loggers on several threads may call this at once, so the vector grows only under the lock.
    void write(const Entry& entry) override
    {
        std::lock_guard guard(m_lock);
        m_entries.push_back(entry);
    }
    // Returns a copy made under the lock, so a test can examine it while other threads go on
    // writing.
    std::vector<Entry> entries() const
    {
        std::lock_guard guard(m_lock);
        return m_entries;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};

// Installs a capturing sink and restores the sink and configuration afterwards.
class OSLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The old values must be read before the setters below overwrite them, or TearDown would
        // restore the test's own settings.
        m_previousLevel = Configuration::level();
        m_previousPrivateData = Configuration::isPrivateDataEnabled();
        Configuration::setLevel(Configuration::Level::default_);
        Configuration::setPrivateDataEnabled(false);
        // The call installs the new sink and returns the displaced one, which is kept for
        // TearDown.
        m_previousSink = Sink::replace(m_sink);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in the test body failed, so a failing
        // test does not leave its sink or level to the next one.
        Sink::replace(m_previousSink);
        Configuration::setLevel(m_previousLevel);
        Configuration::setPrivateDataEnabled(m_previousPrivateData);
    }

    std::shared_ptr<CapturingSink> m_sink = std::make_shared<CapturingSink>();

private:
    std::shared_ptr<Sink> m_previousSink;
    Configuration::Level m_previousLevel {};
    bool m_previousPrivateData = false;
};

// The order must match the columns of `enabled` in the level test, which uses one index for both.
constexpr LogType s_allTypes[]
    = { LogType::debug, LogType::info, LogType::default_, LogType::error, LogType::fault };

} // namespace

TEST_F(OSLogTest, EnabledTypesFollowTheConfiguredLevel)
{
    struct Case {
        Configuration::Level level;
        bool enabled[5]; // debug, info, default, error, fault
    };
    const Case cases[] = {
        { Configuration::Level::default_, { false, false, true, true, true } },
        { Configuration::Level::info, { false, true, true, true, true } },
        { Configuration::Level::debug, { true, true, true, true, true } },
        { Configuration::Level::off, { false, false, false, false, false } },
    };
    // Made once, before the level changes, so the cases also show that a logger follows the level
    // set after its construction.
    Logger logger("com.example.test", "General");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        Configuration::setLevel(c.level);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(logger.isEnabled(s_allTypes[i]), c.enabled[i]) << name(s_allTypes[i]);
    }
}

TEST_F(OSLogTest, EntriesCarrySubsystemCategoryTypeAndTextAsGiven)
{
    Logger logger("com.example.test", "Storage");
    // The conversion marks must arrive as plain characters: the message is data and is not
    // expanded as a format.
    logger.log(LogType::error, "disk %s full %n", Privacy::public_);
    logger.log(LogType::fault, "boom");
    auto entries = m_sink->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].subsystem, "com.example.test");
    EXPECT_EQ(entries[0].category, "Storage");
    EXPECT_EQ(entries[0].type, LogType::error);
    EXPECT_EQ(entries[0].message, "disk %s full %n");
    EXPECT_EQ(entries[0].privacy, Privacy::public_);
    EXPECT_EQ(entries[1].type, LogType::fault);
    EXPECT_EQ(entries[1].privacy, Privacy::private_); // dynamic texts are private by default
}

TEST_F(OSLogTest, TypesThatAreNotEnabledWriteNothing)
{
    Logger logger("com.example.test", "General");
    logger.log(LogType::debug, "hidden");
    logger.log(LogType::info, "hidden");
    EXPECT_TRUE(m_sink->entries().empty());
    // The logger made before this change now writes debug entries. The count of 1 below also shows
    // that the two hidden entries were dropped, not held back for later.
    Configuration::setLevel(Configuration::Level::debug);
    logger.log(LogType::debug, "shown");
    ASSERT_EQ(m_sink->entries().size(), 1u);
    EXPECT_EQ(m_sink->entries()[0].message, "shown");
}

TEST_F(OSLogTest, ReplacingTheSinkReturnsThePreviousOneAndNullRestoresSyslog)
{
    auto other = std::make_shared<CapturingSink>();
    EXPECT_EQ(Sink::replace(other), m_sink);
    EXPECT_EQ(Sink::current(), other);
    // Null does not leave the process without a sink: a SyslogSink becomes the current one.
    Sink::replace(nullptr);
    EXPECT_NE(dynamic_cast<SyslogSink*>(Sink::current().get()), nullptr);
    // The syslog sink accepts entries whatever their text (it is never used as a format).
    Logger("com.example.test", "General").log(LogType::error, "%s%n%s", Privacy::public_);
}

TEST_F(OSLogTest, SyslogTextNamesSubsystemCategoryAndTypeAndRedactsPrivateTexts)
{
    Entry entry { "com.orvanelabs.corelogic", "General", LogType::error, "L:0042 Store (save): disk full",
        Privacy::private_ };
    // Only the message is replaced; subsystem, category and type stay readable.
    EXPECT_EQ(SyslogSink::text(entry), "com.orvanelabs.corelogic [General] Error: <private>");
    Configuration::setPrivateDataEnabled(true);
    EXPECT_EQ(
        SyslogSink::text(entry), "com.orvanelabs.corelogic [General] Error: L:0042 Store (save): disk full");
    // With the switch off again, it is the entry's own public privacy that lets the message
    // through.
    Configuration::setPrivateDataEnabled(false);
    entry.privacy = Privacy::public_;
    entry.type = LogType::default_;
    EXPECT_EQ(SyslogSink::text(entry),
        "com.orvanelabs.corelogic [General] Default: L:0042 Store (save): disk full");
}

TEST_F(OSLogTest, LoggersMayWriteFromSeveralThreadsWhileTheSinkIsReplaced)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            Logger logger("com.example.test", "Threads");
            for (int i = 0; i < 200; ++i)
                logger.log(LogType::error, "entry");
        });
    }
    auto other = std::make_shared<CapturingSink>();
    // Even turns install `other` and odd turns m_sink, so both sinks may receive entries while the
    // writers run.
    for (int i = 0; i < 50; ++i)
        Sink::replace(i % 2 ? m_sink : std::static_pointer_cast<Sink>(other));
    for (auto& thread : threads)
        thread.join();
    Sink::replace(m_sink);
    // Four threads write 200 entries each, 4 * 200 = 800. How they split between the sinks depends
    // on timing, but the sum shows that none was lost or written twice. It is exact only because
    // the threads were joined first.
    EXPECT_EQ(m_sink->entries().size() + other->entries().size(), 800u);
}
