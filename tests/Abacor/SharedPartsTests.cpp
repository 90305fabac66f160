/*
 * Checks which shared parts the framework owns separately and which it merely takes over under its
 * own name. Logs and loggers must be separate, so configuring one side cannot change the other;
 * dispatch tools, the cancelled flag and the weak table must be the same types. The log tests swap
 * writers and options on process-wide objects, so they run in a fixture that saves and restores
 * them. The layout test follows a view and a rectangle through the geometry helpers.
 */
#include "Abacor/Shared/FrameLayout.h"
#include "Abacor/Shared/Geometry.h"
#include "Abacor/Shared/Log.h"
#include "Abacor/Shared/LogBridge.h"
#include "Abacor/Shared/OrvaneLoggers.h"
#include "Abacor/Shared/QVCancelledFlag.h"
#include "Abacor/Shared/QVDispatchTools.h"
#include "Abacor/Shared/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Logging/LogFunctions.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

namespace {

// Keeps the text of each message in order of arrival, so a test can compare the whole list at
// once. It has no format options to offer and discards those it is given.
class RecordingWriter final : public QVFrameworkCoreLogic::LogWriter {
public:
    std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions> formatOptions() const override
    {
        return nullptr;
    }
    void setFormatOptions(std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions>) override { }
    void log(const QVFrameworkCoreLogic::LogDefinitions::LogData& data) override
    {
        messages.push_back(data.message());
    }
    std::vector<std::string> messages;
};

// Puts both shared logs back as they were.
class FrameworkLogTest : public testing::Test {
protected:
    // The logs outlive a single test. Without this snapshot, a writer set by one test would still
    // receive messages in later ones.
    void SetUp() override
    {
        m_frameworkOptions = Abacor::Log::default_()->logOptions();
        m_frameworkWriter = Abacor::Log::default_()->logWriter();
        m_sharedOptions = QVFrameworkCoreLogic::Log::default_()->logOptions();
        m_sharedWriter = QVFrameworkCoreLogic::Log::default_()->logWriter();
    }
    void TearDown() override
    {
        Abacor::Log::default_()->setLogOptions(m_frameworkOptions);
        Abacor::Log::default_()->setLogWriter(m_frameworkWriter);
        QVFrameworkCoreLogic::Log::default_()->setLogOptions(m_sharedOptions);
        QVFrameworkCoreLogic::Log::default_()->setLogWriter(m_sharedWriter);
    }

private:
    Abacor::Log::LogOptions m_frameworkOptions {};
    std::shared_ptr<QVFrameworkCoreLogic::LogWriter> m_frameworkWriter;
    Abacor::Log::LogOptions m_sharedOptions {};
    std::shared_ptr<QVFrameworkCoreLogic::LogWriter> m_sharedWriter;
};

} // namespace

// The first two pairs must differ, or both modules would share one default log. The other three
// must be one type under two names, so that objects can pass between the modules.
static_assert(!std::is_same_v<Abacor::Log, QVFrameworkCoreLogic::Log>);
static_assert(!std::is_same_v<Abacor::LogBridge, QVFrameworkCoreLogic::LogBridge>);
static_assert(std::is_same_v<Abacor::QVDispatchTools, QVFrameworkCoreLogic::DispatchTools>);
static_assert(std::is_same_v<Abacor::QVCancelledFlag, QVFrameworkCoreLogic::QVCancelledFlag>);
static_assert(std::is_same_v<Abacor::WeakHashTable<int>, QVFrameworkCoreLogic::WeakHashTable<int>>);

TEST_F(FrameworkLogTest, TheFrameworkHasItsOwnSharedLogStartingDisabledAndWriterless)
{
    // Read before this test changes anything, so it relies on earlier tests having put the log
    // back.
    EXPECT_EQ(Abacor::Log::default_()->logOptions(), Abacor::Log::LogOptions::none);
    EXPECT_EQ(Abacor::Log::default_()->logWriter(), nullptr);
    // The two logs are unrelated classes, so their addresses are compared as untyped pointers.
    EXPECT_NE(static_cast<const void*>(Abacor::Log::default_().get()),
        static_cast<const void*>(QVFrameworkCoreLogic::Log::default_().get()));
}

TEST_F(FrameworkLogTest, ConfiguringOneCopyLeavesTheOtherAlone)
{
    auto framework = std::make_shared<RecordingWriter>();
    auto shared = std::make_shared<RecordingWriter>();
    Abacor::Log::default_()->setLogWriter(framework);
    Abacor::Log::default_()->setLogOptions(Abacor::Log::LogOptions::default_);
    // Only the writer is set and the options stay as found. The shared log must therefore be
    // disabled on entry for its list to stay empty.
    QVFrameworkCoreLogic::Log::default_()->setLogWriter(shared);

    Abacor::LogBridge::error("Exception happened, resetting abacor.");
    Abacor::logDebug("%d%%", { 50 });
    Abacor::logInfo("50%");
    Abacor::logWarning("warned");
    QVFrameworkCoreLogic::logError("not enabled here");
    QVFrameworkCoreLogic::LogBridge::error("not enabled here");

    // Entries follow the order of the calls. "%d%%" with 50 gives the first "50%"; the second is
    // logInfo's text, whose lone percent sign passes through when no arguments are given.
    EXPECT_EQ(framework->messages,
        (std::vector<std::string> { "Exception happened, resetting abacor.", "50%", "50%", "warned" }));
    EXPECT_TRUE(shared->messages.empty());
}

TEST_F(FrameworkLogTest, HostsBuildTheirOwnFrameworkLogs)
{
    auto writer = std::make_shared<RecordingWriter>();
    auto log = Abacor::Log::create(writer, Abacor::Log::LogOptions::default_);
    log->info("parsed %@", { "1 + 1" });
    EXPECT_EQ(writer->messages, std::vector<std::string> { "parsed 1 + 1" });
}

TEST(FrameworkOrvaneLoggers, TheFrameworkHasItsOwnCoreLogicLoggerWithTheSameSettings)
{
    const auto& framework = Abacor::OrvaneLoggers::CL();
    const auto& shared = QVFrameworkCoreLogic::OrvaneLoggers::CL();
    ASSERT_TRUE(framework);
    EXPECT_NE(framework, shared);
    // Repeated calls must return the same logger, not build a new one.
    EXPECT_EQ(framework, Abacor::OrvaneLoggers::CL());
    EXPECT_TRUE(framework->isEnabled());
    EXPECT_EQ(framework->logLevel(), Abacor::OrvaneLogLevel::error);
    auto* writer = dynamic_cast<Abacor::OrvaneOSLogWriter*>(framework->logWriter().get());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->subsystem(), "com.orvanelabs.corelogic");
}

TEST(FrameworkLayout, TheFrameVocabularyAndGeometryAreTheUIModulesUnderTheFrameworksName)
{
    auto view = UIKit::View::create({ 10, 20, 100, 50 });
    Abacor::setWidthHeight(*view, 40, 30);
    Abacor::putBelow(*view, *UIKit::View::create({ 0, 0, 30, 30 }), 5);
    // Resizing keeps the origin at 10, 20. The other view ends at 30, so a gap of 5 puts this one
    // at y 35, and its bottom is 35 + 30 = 65.
    EXPECT_EQ(view->frame(), (CoreGraphics::Rect { 10, 35, 40, 30 }));
    EXPECT_EQ(Abacor::bottom(*view), 65);
    static_assert(Abacor::Positionable<QuartzCore::Layer>);

    CoreGraphics::Rect rect { 0, 10, 20, 30 };
    // Moves the rectangle and keeps its height: 100 - 30 gives y 70. setWidth then changes the
    // same rectangle and returns it.
    Abacor::setBottom(rect, 100);
    EXPECT_EQ(Abacor::setWidth(rect, 5), (CoreGraphics::Rect { 0, 70, 5, 30 }));
    // The larger value is taken for each dimension by itself, so the result may equal neither
    // input.
    EXPECT_EQ(Abacor::maxValues(CoreGraphics::Size { 1, 9 }, CoreGraphics::Size { 4, 4 }),
        (CoreGraphics::Size { 4, 9 }));
    EXPECT_EQ((CoreGraphics::Size { 1, 2 } + CoreGraphics::Size { 3, 4 }), (CoreGraphics::Size { 4, 6 }));
    // The width of insets is left plus right, 3 + 3; the height below is top plus bottom, 1 + 2.
    EXPECT_EQ(Abacor::width(Abacor::edgeInsetsWithValue(3)), 6);
    EXPECT_EQ(Abacor::height(UIKit::EdgeInsets { 1, 0, 2, 0 }), 3);
}
