// The cache when its disk fails it: a full disk (a small disk for the database's files, through
// SQLite's file-system layer), a damaged file, a path where no file can be, writers that were
// killed. Nothing removed or replaced comes back, and every such failure is logged with its cause.
#include "CacheControllerTestSupport.h"
#include "SmallDiskFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace QVFrameworkCoreLogic;
using namespace CacheTesting;

namespace {

class CacheFailureTest : public CacheControllerTestBase {
protected:
    CacheFailureTest() { m_application->setState(UIKit::ApplicationState::background); }

    std::uintmax_t logSize() const
    {
        std::error_code error;
        auto size = std::filesystem::file_size(databasePath().string() + "-wal", error);
        return error ? 0 : size;
    }
    static std::string key(int index) { return "key " + std::to_string(index); }
    // Entries in the back store only, so that every read goes to the database.
    static std::shared_ptr<CacheItemConfiguration> backStoreOnly(std::optional<std::string> group = {})
    {
        return configuration(true, false, std::move(group));
    }
};

} // namespace

TEST_F(CacheFailureTest, OnAFullDiskNothingRemovedOrReplacedComesBackAndTheLogGivesItsSpaceBack)
{
    CapturedLog log;
    SmallDiskFileSystem disk;
    auto cache = makeController();
    for (int index = 0; index < 40; ++index)
        cache->set(
            textItem("old " + std::to_string(index), backStoreOnly(index >= 30 ? "group" : "")), key(index));
    cache->set(dataItem("old payload", backStoreOnly()), "payload removed");
    cache->set(dataItem("old payload", backStoreOnly()), "payload replaced");
    cache->waitForBackgroundTasks();

    // The disk is full: 0-9 are removed, 10-19 replaced, the group of 30-39 wiped; 20-29 stay.
    disk.setQuota(disk.used());
    for (int index = 0; index < 10; ++index)
        cache->removeCacheItem(key(index));
    for (int index = 10; index < 20; ++index)
        cache->set(textItem("new " + std::to_string(index), backStoreOnly()), key(index));
    cache->wipeCompleteCache("group");
    cache->removeCacheItem("payload removed");
    cache->set(dataItem("new payload", backStoreOnly()), "payload replaced");
    cache->waitForBackgroundTasks();
    ASSERT_GT(disk.refusedWrites(), 0);
    std::uintmax_t fullLog = logSize();

    auto readsAsBefore = [&](CacheController& reader) {
        for (int index = 0; index < 40; ++index) {
            SCOPED_TRACE(key(index));
            auto value = valueText(reader.getCacheItem(key(index)));
            if (index >= 20 && index < 30)
                EXPECT_EQ(value, "old " + std::to_string(index));
            else
                EXPECT_EQ(value, std::nullopt); // never the old value
        }
        EXPECT_EQ(reader.getCacheItem("payload removed"), nullptr);
        EXPECT_EQ(reader.getCacheItem("payload replaced"), nullptr);
    };
    readsAsBefore(*cache);
    readsAsBefore(*cache); // reads do not bring them back either
    EXPECT_GE(log.cacheErrorsWith({ "could not remove an entry", "database or disk is full" }), 11u);
    EXPECT_GE(log.cacheErrorsWith({ "could not store an entry", "database or disk is full" }), 11u);
    EXPECT_EQ(
        log.cacheErrorsWith({ "could not remove the entries of a group", "database or disk is full" }), 1u);

    // Room again: the next operation takes the stale rows out and empties the log first.
    disk.setQuota(std::nullopt);
    cache->set(textItem("later", backStoreOnly()), "later");
    cache->waitForBackgroundTasks();
    EXPECT_LT(logSize(), fullLog / 4) << "the log kept the space of the full disk";
    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(hasRow(key(index)), index >= 20 && index < 30) << key(index);
    EXPECT_FALSE(hasRow("payload removed"));
    EXPECT_FALSE(hasRow("payload replaced"));
    EXPECT_EQ(cache->database()->getData("later").has_value(), true);

    // And the next process finds what this one left.
    cache.reset();
    auto next = makeController();
    readsAsBefore(*next);
    next->waitForBackgroundTasks();
    next.reset();
}

TEST_F(CacheFailureTest, ARowThatStaysStaleOnAFullDiskIsNeverReadIntoMemory)
{
    SmallDiskFileSystem disk;
    auto cache = makeController();
    cache->set(textItem("old", configuration(true, true)), "kept in memory");
    cache->waitForBackgroundTasks();
    disk.setQuota(disk.used());
    // The replacement lives in memory; the back store still holds the old row.
    cache->set(textItem("new", configuration(true, true)), "kept in memory");
    cache->waitForBackgroundTasks();
    EXPECT_EQ(valueText(cache->getCacheItem("kept in memory")), "new");
    // A memory warning drops the entry: the old row must not take its place.
    cache->receivedMemoryWarningWithNotification({});
    EXPECT_EQ(cache->getCacheItem("kept in memory"), nullptr);
    EXPECT_EQ(cache->get<CacheItem>("kept in memory"), nullptr);
    cache->waitForBackgroundTasks();
    cache.reset();
}

TEST_F(CacheFailureTest, APathWhereNoDatabaseCanBeLeavesTheCacheInMemoryAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> arrange;
        const char* said;
    } cases[] = {
        { "a directory", [](const auto& path) { std::filesystem::create_directory(path); },
            "is a directory" },
        { "a FIFO", [](const auto& path) { ::mkfifo(path.c_str(), 0600); }, "is a FIFO" },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        std::filesystem::remove_all(databasePath());
        current.arrange(databasePath());
        CapturedLog log;
        auto cache = makeController();
        EXPECT_FALSE(cache->database()->isOpen());
        EXPECT_EQ(log.cacheErrorsWith({ databasePath().string(), current.said }), 1u);
        EXPECT_EQ(log.cacheErrorsWith({ "without a back store" }), 1u);
        cache->set(textItem("value", configuration(true)), "key");
        EXPECT_EQ(valueText(cache->getCacheItem("key")), "value");
        cache->waitForBackgroundTasks();
        // Left as it was.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(databasePath())));
        cache.reset();
    }
}

// (The files are arranged before any controller opens them: a connection that closes later would
// write its log back into the file.)
TEST_F(CacheFailureTest, AFileFoundDamagedIsRebuiltAndSaid)
{
    {
        auto database = CacheControllerDatabase::create("centralcache.db", m_directory.path());
        database->openDatabase();
        database->set(*textItem("text", backStoreOnly()), "old text");
    }
    damageTable(databasePath(), "cache");
    CapturedLog log;
    auto cache = makeController();
    cache->set(textItem("new", backStoreOnly()), "new");
    cache->waitForBackgroundTasks();
    EXPECT_EQ(
        log.cacheErrorsWith({ databasePath().string(), "was found damaged", "malformed", "rebuilt empty" }),
        1u)
        << ::testing::PrintToString(log.cacheErrors());
    EXPECT_EQ(valueText(cache->getCacheItem("new")), "new");
}

TEST_F(CacheFailureTest, AFileThatIsNoDatabaseIsRebuiltAtStartAndSaid)
{
    writeFile(databasePath(), std::string(4096, 'x'));
    CapturedLog log;
    auto cache = makeController();
    EXPECT_TRUE(cache->database()->isOpen());
    EXPECT_EQ(
        log.cacheErrorsWith({ databasePath().string(), "is rebuilt empty", "file is not a database" }), 1u)
        << ::testing::PrintToString(log.cacheErrors());
    cache->waitForBackgroundTasks();
}

TEST_F(CacheFailureTest, TemporaryPayloadFilesOfKilledWritersGoAtStart)
{
    {
        auto writer = makeController();
        writer->set(dataItem("kept", configuration(true, false)), "kept");
        writer->set(dataItem("grouped", configuration(true, false, "photos")), "grouped");
        writer->waitForBackgroundTasks();
    }
    // What a writer killed between its temporary file and the rename leaves.
    writeFile(basePath() / (".tmp." + hashSha1("half") + ".Ab3dEf"), "half written");
    writeFile(
        payloadPath("grouped", "photos").parent_path() / (".tmp." + hashSha1("other") + ".Qw8x1Z"), "half");
    auto cache = makeController();
    cache->waitForBackgroundTasks();
    std::vector<std::string> expected { hashSha1("kept"), hashSha1("photos") };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(basePath()), expected);
    for (const auto& folder : { basePath(), payloadPath("grouped", "photos").parent_path() })
        for (const auto& name : entryNames(folder))
            EXPECT_FALSE(name.starts_with(".tmp.")) << folder / name;
    EXPECT_EQ(valueText(cache->getCacheItem("kept")), "kept");
    EXPECT_EQ(valueText(cache->getCacheItem("grouped")), "grouped");
}
