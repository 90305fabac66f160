// The cache when its disk fails it: a full disk (a small disk for the database's files, through
// SQLite's file-system layer), a damaged file, a path where no file can be, writers that were
// killed. Nothing removed or replaced comes back, and every such failure is logged with its cause.
#include "CacheControllerTestSupport.h"
#include "SmallDiskFileSystem.h"

#include <chrono>
#include <functional>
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

    void nothingRemovedOrReplacedComesBack(
        const std::function<void()>& fill, const std::function<void()>& makeRoom);

    // Modification times before and after any start of the test.
    static std::filesystem::file_time_type longAgo()
    {
        using namespace std::chrono;
        return file_clock::from_sys(sys_seconds(sys_days(year(2001) / January / 1)));
    }
    static std::filesystem::file_time_type farAhead()
    {
        using namespace std::chrono;
        return file_clock::from_sys(sys_seconds(sys_days(year(2100) / January / 1)));
    }
    static void setModified(const std::filesystem::path& file, std::filesystem::file_time_type time)
    {
        std::filesystem::last_write_time(file, time);
    }
};

} // namespace

// What a full disk does to the cache, seen by this process and by the next one, which opens the same
// files while the disk is still full; then room again. `fill` takes every byte left (again after the
// first process went), `makeRoom` gives them back.
void CacheFailureTest::nothingRemovedOrReplacedComesBack(
    const std::function<void()>& fill, const std::function<void()>& makeRoom)
{
    CapturedLog log;
    auto cache = makeController();
    for (int index = 0; index < 40; ++index)
        cache->set(
            textItem("old " + std::to_string(index), backStoreOnly(index >= 30 ? "group" : "")), key(index));
    cache->set(dataItem("old payload", backStoreOnly()), "payload removed");
    cache->set(dataItem("old payload", backStoreOnly()), "payload replaced");
    cache->waitForBackgroundTasks();

    // The disk is full: 0-9 are removed, 10-19 replaced, the group of 30-39 wiped; 20-29 stay.
    fill();
    for (int index = 0; index < 10; ++index)
        cache->removeCacheItem(key(index));
    for (int index = 10; index < 20; ++index)
        cache->set(textItem("new " + std::to_string(index), backStoreOnly()), key(index));
    cache->wipeCompleteCache("group");
    cache->removeCacheItem("payload removed");
    cache->set(dataItem("new payload", backStoreOnly()), "payload replaced");
    cache->waitForBackgroundTasks();
    ASSERT_GE(log.cacheErrorsWith({ "could not remove an entry", "database or disk is full" }), 11u)
        << ::testing::PrintToString(log.cacheErrors());
    EXPECT_GE(log.cacheErrorsWith({ "database or disk is full" }), 22u);
    EXPECT_EQ(
        log.cacheErrorsWith({ "could not remove the entries of a group", "database or disk is full" }), 1u);
    EXPECT_EQ(log.cacheErrorsWith({ "could not record" }), 0u);
    std::uintmax_t fullLog = logSize();

    auto readsAsBefore = [&](CacheController& reader, int first = 0) {
        for (int index = first; index < 40; ++index) {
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

    // The next process, on the disk that is still full: before its queue has run, and after it tried
    // (and failed) to remove the rows.
    cache.reset();
    fill();
    m_gate.hold();
    auto next = makeController();
    ASSERT_TRUE(next->database()->isOpen());
    readsAsBefore(*next);
    m_gate.release();
    next->waitForBackgroundTasks();
    readsAsBefore(*next);

    // Room again: the next operation takes the stale rows out and empties the log first.
    makeRoom();
    next->set(textItem("later", backStoreOnly()), "later");
    next->waitForBackgroundTasks();
    EXPECT_LT(logSize(), fullLog / 4) << "the log kept the space of the full disk";
    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(hasRow(key(index)), index >= 20 && index < 30) << key(index);
    EXPECT_FALSE(hasRow("payload removed"));
    EXPECT_FALSE(hasRow("payload replaced"));
    EXPECT_EQ(next->database()->getData("later").has_value(), true);
    readsAsBefore(*next);
    // A key the full disk left stale, stored again now that it takes it.
    next->set(textItem("again", backStoreOnly()), key(0));
    next->waitForBackgroundTasks();

    // Nothing is left to drop: a third start keeps every row, "later" and the new key 0 included.
    next.reset();
    auto third = makeController();
    third->waitForBackgroundTasks();
    EXPECT_EQ(valueText(third->getCacheItem("later")), "later");
    EXPECT_EQ(valueText(third->getCacheItem(key(0))), "again");
    readsAsBefore(*third, 1);
    third.reset();
}

TEST_F(CacheFailureTest, OnAFullSQLiteDiskNothingRemovedOrReplacedComesBackInThisProcessOrTheNext)
{
    SmallDiskFileSystem disk;
    // No file of the database may grow: in place, a write still lands, as on a real full disk.
    nothingRemovedOrReplacedComesBack([&] { disk.setQuota(0); }, [&] { disk.setQuota(std::nullopt); });
    EXPECT_GT(disk.refusedWrites(), 0);
}

TEST_F(CacheFailureTest, OnAFullFileSystemNothingRemovedOrReplacedComesBackInThisProcessOrTheNext)
{
    SmallFileSystemMount disk(m_directory.path() / "disk", std::size_t { 1024 } * 1024);
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem() << " (the SQLite disk above covers the same case)";
    m_caches = disk.folder();
    // A disk that stays full: the cache's spare room went earlier (a removal would land in it).
    auto spare = m_caches / ".centralcache.db.spare";
    nothingRemovedOrReplacedComesBack(
        [&] {
            std::filesystem::remove(spare);
            disk.fill();
        },
        [&] { disk.makeRoom(); });
}

TEST_F(CacheFailureTest, AKeyStoredAgainByAnotherProcessIsKeptByTheNextStart)
{
    SmallDiskFileSystem disk;
    auto first = makeController();
    first->set(textItem("old", backStoreOnly()), "key");
    first->waitForBackgroundTasks();
    // Another process on the same files.
    auto other = makeController();

    disk.setQuota(0);
    first->removeCacheItem("key");
    first->waitForBackgroundTasks();
    ASSERT_TRUE(hasRow("key")) << "the disk refused the removal";
    disk.setQuota(std::nullopt);
    other->set(textItem("new", backStoreOnly()), "key");
    other->waitForBackgroundTasks();
    first.reset();
    other.reset();

    auto next = makeController();
    next->waitForBackgroundTasks();
    EXPECT_EQ(valueText(next->getCacheItem("key")), "new");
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
    // What a writer killed between its temporary file and the rename leaves (before this start).
    writeFile(basePath() / (".tmp." + hashSha1("half") + ".Ab3dEf"), "half written");
    writeFile(
        payloadPath("grouped", "photos").parent_path() / (".tmp." + hashSha1("other") + ".Qw8x1Z"), "half");
    setModified(basePath() / (".tmp." + hashSha1("half") + ".Ab3dEf"), longAgo());
    setModified(payloadPath("grouped", "photos").parent_path() / (".tmp." + hashSha1("other") + ".Qw8x1Z"),
        longAgo());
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

TEST_F(CacheFailureTest, PayloadFilesWithoutRowsGoAtStartButNeverOnesNewerThanTheStart)
{
    {
        auto writer = makeController();
        writer->set(dataItem("kept", configuration(true, false)), "kept");
        writer->set(dataItem("grouped", configuration(true, false, "photos")), "grouped");
        writer->waitForBackgroundTasks();
    }
    const auto group = payloadPath("grouped", "photos").parent_path();
    struct Case {
        std::filesystem::path file;
        std::filesystem::file_time_type modified;
        bool kept;
    };
    const Case cases[] = {
        // Payloads whose writer was killed before its row was committed, and one of a group of its own.
        { payloadPath("orphan"), longAgo(), false },
        { payloadPath("orphan", "photos"), longAgo(), false },
        { payloadPath("alone", "gone"), longAgo(), false },
        { basePath() / (".tmp." + hashSha1("half") + ".Ab3dEf"), longAgo(), false },
        // Files modified after the start: a writer that takes no lock may be writing them.
        { payloadPath("being written"), farAhead(), true },
        { group / (".tmp." + hashSha1("other") + ".Qw8x1Z"), farAhead(), true },
    };
    std::filesystem::create_directories(payloadPath("alone", "gone").parent_path());
    for (const auto& current : cases) {
        writeFile(current.file, "payload");
        setModified(current.file, current.modified);
    }
    // The payloads of rows stay however old they are.
    setModified(payloadPath("kept"), longAgo());

    auto cache = makeController();
    cache->waitForBackgroundTasks();
    for (const auto& current : cases)
        EXPECT_EQ(std::filesystem::exists(current.file), current.kept) << current.file;
    EXPECT_FALSE(std::filesystem::exists(payloadPath("alone", "gone").parent_path()))
        << "the empty group folder";
    EXPECT_EQ(valueText(cache->getCacheItem("kept")), "kept");
    EXPECT_EQ(valueText(cache->getCacheItem("grouped")), "grouped");
}

TEST_F(CacheFailureTest, WithoutAnOpenDatabaseTheStartTakesOnlyTemporaryFiles)
{
    std::filesystem::create_directories(basePath());
    const auto temporary = basePath() / (".tmp." + hashSha1("half") + ".Ab3dEf");
    for (const auto& file : { payloadPath("no row is known"), temporary }) {
        writeFile(file, "payload");
        setModified(file, longAgo());
    }
    std::filesystem::create_directory(databasePath()); // no database can be here
    auto cache = makeController();
    cache->waitForBackgroundTasks();
    EXPECT_FALSE(cache->database()->isOpen());
    EXPECT_TRUE(std::filesystem::exists(payloadPath("no row is known")));
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(CacheFailureTest, TheLogNeverTakesASmallDiskAndARemovalLandsWhenTheDiskIsFull)
{
    SmallFileSystemMount disk(m_directory.path() / "disk", std::size_t { 1024 } * 1024);
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem() << " (no other disk shows the log's share of it)";
    m_caches = disk.folder();
    CapturedLog log;
    auto cache = makeController();
    // Entries of a kilobyte until the disk takes no more.
    const std::string value(1000, 'v');
    int stored = 0;
    for (; stored < 2000 && log.cacheErrorsWith({ "could not store an entry" }) == 0; ++stored) {
        cache->set(textItem(value + std::to_string(stored), backStoreOnly()), key(stored));
        cache->waitForBackgroundTasks();
    }
    ASSERT_LT(stored, 2000);
    // The entries took the disk, not the log (SQLite alone would checkpoint at 4 MB of log).
    EXPECT_GT(stored, 300);
    EXPECT_LT(logSize(), 128u * 1024) << "stored " << stored;

    for (int index = 0; index < 10; ++index)
        cache->removeCacheItem(key(index));
    cache->waitForBackgroundTasks();
    EXPECT_EQ(log.cacheErrorsWith({ "could not remove an entry" }), 0u)
        << ::testing::PrintToString(log.cacheErrors());
    EXPECT_EQ(log.cacheErrorsWith({ "gave up its spare room on the full disk" }), 1u);
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(hasRow(key(index)), index >= 10) << key(index);
    cache.reset();
}
