/*
 * Checks the per-process temporary folders: how they are named and protected, which ones left by
 * ended runs are cleared away, and what is reported when $TMPDIR is unusable. Each test redirects
 * $TMPDIR to a folder of its own first, so that creation and removal stay inside it. Ended runs
 * are imitated with a process id that can't exist and with write times set back by hand.
 */
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Platform/UserNotifications/ProcessFolders.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessFolders = UserNotifications::ProcessFolders;

namespace {

// Points $TMPDIR at a folder of the test's for as long as it lives.
class TemporaryDirectoryVariable {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. The environment belongs to the whole process, so objects of this class must be
    // nested, not overlapped.
    explicit TemporaryDirectoryVariable(const std::filesystem::path& folder)
    {
        if (const char* value = std::getenv("TMPDIR"))
            m_previous = value;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryDirectoryVariable()
    {
        // A variable that was not set is removed again, which is different from leaving it set but
        // empty.
        if (m_previous)
            setenv("TMPDIR", m_previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    TemporaryDirectoryVariable(const TemporaryDirectoryVariable&) = delete;
    TemporaryDirectoryVariable& operator=(const TemporaryDirectoryVariable&) = delete;

private:
    std::optional<std::string> m_previous;
};

// No process has this id: the kernel's largest is far below it.
constexpr const char* kGonePid = "2147483647";

} // namespace

TEST(ProcessFolders, RemovesOnlyTheFoldersOfEndedRunsOnceTheyAreOldEnough)
{
    Testing::TemporaryDirectory folder("orvane-process-folders");
    Testing::TemporaryDirectory outside("orvane-process-folders-outside");
    TemporaryDirectoryVariable tmpdir(folder.path());
    auto now = std::filesystem::file_time_type::clock::now();
    // Eight days against the seven-day limit used below. The same now is passed to the removal, so
    // the result doesn't depend on how long the test takes.
    auto old = now - std::chrono::hours(24 * 8);
    // Must come after $TMPDIR is redirected, since the folder is made there.
    auto own = ProcessFolders::make("Prefix");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parent_path(), folder.path());
    EXPECT_TRUE(own->filename().string().starts_with("Prefix-" + std::to_string(getpid()) + "-"));
    struct stat status { };
    ASSERT_EQ(stat(own->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // For example, "-aaaaaa" gives Prefix-2147483647-aaaaaa.
    auto gone
        = [&](const std::string& name) { return folder.path() / (std::string("Prefix-") + kGonePid + name); };
    struct Case {
        std::filesystem::path path;
        enum Kind { folder, file, link } kind;
        bool isOld;
        bool removed;
    };
    // Only the first row meets every condition for removal. The others each miss one: age, being a
    // real folder, the six-character ending, the prefix, a numeric process id, or a process that
    // has ended.
    const Case cases[] = {
        { gone("-aaaaaa"), Case::folder, true, true },
        { gone("-bbbbbb"), Case::folder, false, false }, // changed lately
        { gone("-cccccc"), Case::link, true, false }, { gone("-dddddd"), Case::file, true, false },
        { gone("-eeee"), Case::folder, true, false }, // not a name it makes
        { folder.path() / (std::string("Other-") + kGonePid + "-ffffff"), Case::folder, true, false },
        { folder.path() / "Prefix-abc-gggggg", Case::folder, true, false },
        { *own, Case::folder, true, false }, // its process runs
    };
    for (const auto& c : cases) {
        if (c.kind == Case::folder) {
            // The folder is given contents, so removing it has to be recursive. For the test's own
            // folder, which already exists, only the inner one is added.
            std::filesystem::create_directories(c.path / "inner");
            std::ofstream(c.path / "inner" / "file.png") << "png";
        } else if (c.kind == Case::file) {
            std::ofstream(c.path) << "file";
        } else {
            std::ofstream(outside.path() / "kept") << "kept";
            std::filesystem::create_directory_symlink(outside.path(), c.path);
        }
        // The time is set last because creating an entry in a folder renews that folder's write
        // time. For the link it is the target that is aged.
        std::filesystem::last_write_time(c.kind == Case::link ? outside.path() : c.path, c.isOld ? old : now);
    }
    EXPECT_EQ(ProcessFolders::removeAbandoned("Prefix", std::chrono::hours(24 * 7), now), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        // The link's own status is read, so a link counts as present whatever became of its
        // target.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(c.path)), !c.removed);
    }
    // Removal must not reach through the link and empty the folder it points to.
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "kept"));
    // With no age to wait for, the gone run's recent folder goes too.
    EXPECT_EQ(ProcessFolders::removeAbandoned("Prefix", {}, now), 1u);
    EXPECT_FALSE(std::filesystem::exists(gone("-bbbbbb")));
}

TEST(ProcessFolders, TheDataStoresOfEndedRunsGoByTheirOwnPrefix)
{
    Testing::TemporaryDirectory folder("orvane-process-folders");
    TemporaryDirectoryVariable tmpdir(folder.path());
    std::filesystem::create_directory(
        folder.path() / (std::string("UserNotifications-") + kGonePid + "-aaaaaa"));
    // The folder must exist before it can be aged. This removal is given no time of its own, so
    // the age is taken well past the limit: 8 days against 7.
    std::filesystem::last_write_time(
        folder.path() / (std::string("UserNotifications-") + kGonePid + "-aaaaaa"),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    EXPECT_EQ(
        UserNotifications::NotificationAttachment::removeAbandonedDataStores(std::chrono::hours(24 * 7)), 1u);
    // The second call finds nothing left, so the first really deleted the folder it counted.
    EXPECT_EQ(
        UserNotifications::NotificationAttachment::removeAbandonedDataStores(std::chrono::hours(24 * 7)), 0u);
}

TEST(ProcessFolders, ATemporaryDirectoryThatNamesNoFolderIsSaidAndPassedOver)
{
    Testing::TemporaryDirectory folder("orvane-process-folders");
    std::ofstream(folder.path() / "file") << "not a folder";
    struct Case {
        std::filesystem::path tmpdir;
        std::optional<std::string> problem;
    };
    // A usable folder gives no message at all. The two failures have different wordings, and both
    // quote the path as it was set.
    const Case cases[] = {
        { folder.path(), std::nullopt },
        { folder.path() / "missing",
            "TMPDIR (" + (folder.path() / "missing").string() + ") does not exist; /tmp is used" },
        { folder.path() / "file",
            "TMPDIR (" + (folder.path() / "file").string() + ") is no folder; /tmp is used" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir.string());
        // Lives for one round of the loop, so the variable is restored before the next case sets
        // it.
        TemporaryDirectoryVariable tmpdir(c.tmpdir);
        EXPECT_EQ(ProcessFolders::temporaryDirectoryProblem(), c.problem);
    }
}
