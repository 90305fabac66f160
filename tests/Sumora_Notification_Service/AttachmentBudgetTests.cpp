#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Sumora_Notification_Service/AttachmentBudget.h"

#include <fstream>
#include <gtest/gtest.h>

using Sumora_Notification_Service::AttachmentBudget;

namespace {

class AttachmentBudgetTest : public testing::Test {
protected:
    void SetUp() override { m_previousSink = OSLog::Sink::replace(m_sink); }
    void TearDown() override { OSLog::Sink::replace(m_previousSink); }

    std::filesystem::path file(const std::string& name, std::size_t size)
    {
        auto path = m_folder.path() / name;
        std::ofstream(path) << std::string(size, 'f');
        return path;
    }
    std::vector<std::string> remaining() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : m_sink->entries())
            texts.push_back(entry.message);
        return texts;
    }

    Testing::TemporaryDirectory m_folder { "orvane-attachment-budget" };
    std::shared_ptr<Testing::RecordingLogSink> m_sink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<OSLog::Sink> m_previousSink;
};

} // namespace

TEST_F(AttachmentBudgetTest, TheOldestAnswersFilesGoFirstPastEitherLimit)
{
    AttachmentBudget budget({ .files = 3, .bytes = 1000 });
    budget.keep({ file("a", 100) });
    budget.keep({ file("b", 100), file("c", 100) });
    budget.keep({});
    EXPECT_EQ(budget.fileCount(), 3u);
    EXPECT_TRUE(messages().empty());
    // A fourth file: the oldest answer's goes.
    budget.keep({ file("d", 100) });
    EXPECT_EQ(remaining(), (std::vector<std::string> { "b", "c", "d" }));
    // Past the bytes: as many of the oldest as it takes, down to the limit itself.
    budget.keep({ file("e", 800) });
    EXPECT_EQ(remaining(), (std::vector<std::string> { "c", "d", "e" }));
    EXPECT_EQ(budget.byteCount(), 1000u);
    // The newest answer's files stay, whatever they come to.
    budget.keep({ file("f", 600), file("g", 600) });
    EXPECT_EQ(remaining(), (std::vector<std::string> { "f", "g" }));
    // Until a later answer: a file gone already (a late download's) counts for nothing, and the
    // older files go down to the limits.
    budget.keep({ m_folder.path() / "missing" });
    EXPECT_EQ(remaining(), (std::vector<std::string> { "g" }));
    EXPECT_EQ(budget.fileCount(), 1u);
    EXPECT_EQ(messages(),
        (std::vector<std::string> {
            "A run keeps at most 3 attached files and 1000 bytes of them: from now on "
            "the files of the oldest answers are removed." }));
}
