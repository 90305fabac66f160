#include "CacheTestSupport.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerFileStorage.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace QVFrameworkCoreLogic;
using CacheTesting::TemporaryDirectory;
using Foundation::Data;
using Group = std::optional<std::string>;

namespace {

Data fileBytes(std::string_view text)
{
    return Foundation::dataFromString(text);
}

Data sized(std::size_t count)
{
    return Data(count, 'p');
}

class CacheControllerFileStorageTest : public testing::Test {
protected:
    CacheControllerFileStorageTest()
        : m_storage(CacheControllerFileStorage::create("QVCentralCacheController", m_directory.path()))
    { }

    std::filesystem::path base() const { return m_directory.path() / "QVCentralCacheController"; }

    std::shared_ptr<CacheControllerDatabase> openDatabase()
    {
        auto database = CacheControllerDatabase::create("centralcache.db", m_directory.path());
        database->openDatabase();
        return database;
    }

    // A payload row and its file; rows are listed oldest first by `created`.
    void store(CacheControllerDatabase& database, const std::string& key, std::size_t size, double created,
        Group group = std::nullopt)
    {
        auto item = CacheItem::create();
        item->setCacheType(CacheItemType::rawDataToFile);
        item->cacheConfiguration()->setGroupName(group);
        item->setCreationDate(Foundation::Date::fromTimeIntervalSince1970(created));
        database.insert(*item, fileBytes("row"), key);
        ASSERT_TRUE(m_storage->set(sized(size), key, group));
    }

    bool hasFile(const std::string& key, Group group = std::nullopt) const
    {
        return std::filesystem::exists(m_storage->filePath(key, group));
    }

    TemporaryDirectory m_directory;
    std::shared_ptr<CacheControllerFileStorage> m_storage;
};

} // namespace

TEST_F(CacheControllerFileStorageTest, FilesAreNamedByTheDigestsOfKeyAndGroup)
{
    EXPECT_TRUE(std::filesystem::is_directory(base()));
    const std::string key = "key";
    struct Case {
        const char* name;
        Group group;
        std::filesystem::path expected;
    } cases[] = {
        { "no group", std::nullopt, base() / hashSha1(key) },
        { "empty group", std::string(), base() / hashSha1(key) },
        { "group", std::string("g"), base() / hashSha1(std::string_view("g")) / hashSha1(key) },
        { "other group", std::string("h"), base() / hashSha1(std::string_view("h")) / hashSha1(key) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_storage->filePath(key, c.group), c.expected);
        EXPECT_TRUE(m_storage->set(fileBytes(c.name), key, c.group));
        EXPECT_EQ(CacheTesting::readFile(c.expected), c.name);
    }
    // The empty group wrote over the file of no group; the two groups have their own.
    EXPECT_EQ(m_storage->getData(key, std::nullopt), fileBytes("empty group"));
    EXPECT_EQ(m_storage->getData(key, "g"), fileBytes("group"));
    EXPECT_EQ(m_storage->getData(key, "h"), fileBytes("other group"));
    EXPECT_EQ(m_storage->getData(key, "missing"), std::nullopt);
    EXPECT_EQ(m_storage->getData("never written", std::nullopt), std::nullopt);
    EXPECT_EQ(m_storage->groupFolderPath(""), base());
}

TEST_F(CacheControllerFileStorageTest, WritingAKeyTwiceLeavesOneFileWithTheSecondContents)
{
    EXPECT_TRUE(m_storage->set(fileBytes("first"), "k", "g"));
    EXPECT_TRUE(m_storage->set(fileBytes("second"), "k", "g"));
    EXPECT_TRUE(m_storage->set(Data {}, "empty", std::nullopt));
    auto folder = m_storage->groupFolderPath("g");
    EXPECT_EQ(CacheTesting::entryNames(folder), std::vector<std::string> { hashSha1(std::string_view("k")) });
    EXPECT_EQ(m_storage->getData("k", "g"), fileBytes("second"));
    EXPECT_EQ(m_storage->getData("empty", std::nullopt), Data {});
}

TEST_F(CacheControllerFileStorageTest, AnInterruptedWriteLeavesTheOldContents)
{
    ASSERT_TRUE(m_storage->set(fileBytes("old contents"), "k", std::nullopt));
    // A child that may write no more than 100 fileBytes to a file writes 4 KiB over the payload: the
    // write is cut off in the middle by SIGXFSZ, as a crash would cut it off.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        m_storage->set(sized(4096), "k", std::nullopt);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(m_storage->getData("k", std::nullopt), fileBytes("old contents"));
    // What the cut-off write left is a temporary file, never the payload's name.
    auto names = CacheTesting::entryNames(base());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with(".tmp.")) << names[0];
}

TEST_F(CacheControllerFileStorageTest, RemovingFilesGroupsAndEverything)
{
    auto fill = [&] {
        m_storage->removeAllFiles(std::nullopt);
        for (Group group : { Group(), Group(""), Group("g"), Group("h") })
            m_storage->set(fileBytes("x"), "k" + group.value_or("-"), group);
    };
    fill();
    m_storage->removeFile("kg", "g");
    m_storage->removeFile("never written", "g");
    EXPECT_FALSE(hasFile("kg", "g"));
    EXPECT_TRUE(hasFile("kh", "h"));

    fill();
    m_storage->removeAllFiles("g");
    EXPECT_FALSE(std::filesystem::exists(m_storage->groupFolderPath("g")));
    EXPECT_TRUE(hasFile("kh", "h"));
    EXPECT_TRUE(hasFile("k-"));

    // The empty group's files cannot be told from those without a group: nothing goes here.
    fill();
    m_storage->removeAllFiles("");
    EXPECT_TRUE(hasFile("k-"));
    EXPECT_TRUE(hasFile("k", ""));

    fill();
    m_storage->removeAllFiles(std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(base()));
    EXPECT_TRUE(CacheTesting::entryNames(base()).empty());
}

TEST_F(CacheControllerFileStorageTest, TotalSizeCountsFilesInGroupFoldersButNoFolders)
{
    EXPECT_EQ(m_storage->getTotalSize(), 0u);
    m_storage->set(sized(10), "a", std::nullopt);
    m_storage->set(sized(20), "b", "g");
    m_storage->set(sized(30), "c", "h");
    EXPECT_EQ(m_storage->getTotalSize(), 60u);

    std::filesystem::remove_all(base());
    EXPECT_EQ(m_storage->getTotalSize(), 0u);
    auto none = CacheControllerFileStorage::create("QVCentralCacheController", std::nullopt);
    EXPECT_FALSE(none->set(fileBytes("x"), "k", std::nullopt));
    EXPECT_EQ(none->getTotalSize(), 0u);
}

TEST_F(CacheControllerFileStorageTest, TrimmingDeletesTheOldestFilesUntilAFifthIsFreedAndTheRestFits)
{
    auto database = openDatabase();
    // 130 fileBytes: 10, 15, 20 and 30 fileBytes oldest first, then 55 fileBytes of newer payloads.
    store(*database, "10", 10, 100);
    store(*database, "15", 15, 200, "g");
    store(*database, "20", 20, 300, "");
    store(*database, "30", 30, 400);
    store(*database, "newer 25", 25, 500, "g");
    store(*database, "newer 30", 30, 600);
    ASSERT_EQ(m_storage->getTotalSize(), 130u);

    m_storage->curbUsedDiskSpace(100, *database);
    // After 15 fileBytes 25 are freed (at least 20) but 105 remain; after 20 more, 85 remain.
    EXPECT_FALSE(hasFile("10"));
    EXPECT_FALSE(hasFile("15", "g"));
    EXPECT_FALSE(hasFile("20", ""));
    EXPECT_TRUE(hasFile("30"));
    EXPECT_TRUE(hasFile("newer 25", "g"));
    EXPECT_TRUE(hasFile("newer 30"));
    EXPECT_EQ(m_storage->getTotalSize(), 85u);
    // The rows stay: the controller meets the missing file on the next read.
    EXPECT_EQ(database->getFileCacheItemsOldestFirst().size(), 6u);
}

TEST_F(CacheControllerFileStorageTest, TrimmingBudgetsAtTheEdges)
{
    auto database = openDatabase();
    store(*database, "a", 10, 100);
    store(*database, "b", 10, 200, "g");
    // A listed row whose file was never written is passed over.
    auto unwritten = CacheItem::create();
    unwritten->setCacheType(CacheItemType::image);
    unwritten->setCreationDate(Foundation::Date::fromTimeIntervalSince1970(50));
    database->insert(*unwritten, fileBytes("row"), "unwritten");

    m_storage->curbUsedDiskSpace(21, *database);
    EXPECT_TRUE(hasFile("a"));
    EXPECT_TRUE(hasFile("b", "g"));
    m_storage->curbUsedDiskSpace(20, *database);
    EXPECT_TRUE(hasFile("a"));
    m_storage->curbUsedDiskSpace(0, *database);
    EXPECT_FALSE(hasFile("a"));
    EXPECT_FALSE(hasFile("b", "g"));
}

TEST_F(CacheControllerFileStorageTest, TrimmingRemovesFilesThatNoPayloadRowNames)
{
    auto database = openDatabase();
    store(*database, "listed", 100, 100);
    store(*database, "grouped", 10, 200, "g");
    // Files without a row: one left behind, one in a group, one whose row became serialized.
    m_storage->set(sized(50), "orphan", std::nullopt);
    m_storage->set(sized(50), "grouped orphan", "g");
    m_storage->set(sized(50), "serialized", std::nullopt);
    database->insert(*CacheItem::create(), fileBytes("row"), "serialized");
    // Temporary files of killed writers, however new (no write holds the folder's lock now); and a
    // foreign file.
    auto recent = base() / ".tmp.killed.abcdef";
    CacheTesting::writeFile(recent, "tmp");
    auto stale = base() / ".tmp.crashed.abcdef";
    CacheTesting::writeFile(stale, "tmp");
    std::filesystem::last_write_time(
        stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    CacheTesting::writeFile(base() / "notes.txt", "foreign");

    // Without an open database nothing but the listed rows' files may go.
    auto closed = CacheControllerDatabase::create("other.db", std::nullopt);
    m_storage->curbUsedDiskSpace(1000, *closed);
    m_storage->curbUsedDiskSpace(10, *closed);
    EXPECT_TRUE(hasFile("orphan"));
    EXPECT_TRUE(hasFile("grouped orphan", "g"));

    // 273 fileBytes against a budget of 200: the oldest listed file is enough, then every orphan goes.
    m_storage->curbUsedDiskSpace(200, *database);
    EXPECT_FALSE(hasFile("listed"));
    EXPECT_TRUE(hasFile("grouped", "g"));
    EXPECT_FALSE(hasFile("orphan"));
    EXPECT_FALSE(hasFile("grouped orphan", "g"));
    EXPECT_FALSE(hasFile("serialized"));
    EXPECT_FALSE(std::filesystem::exists(recent));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(base() / "notes.txt"));
}

TEST_F(CacheControllerFileStorageTest, CallersOnManyThreadsAreSerialised)
{
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            Group group = thread % 2 ? Group("g") : Group();
            for (int index = 0; index < 25; ++index) {
                std::string key = std::to_string(thread) + "-" + std::to_string(index);
                EXPECT_TRUE(m_storage->set(fileBytes(key), key, group));
                EXPECT_EQ(m_storage->getData(key, group), fileBytes(key));
                m_storage->getTotalSize();
                if (index % 5 == 0)
                    m_storage->removeFile(key, group);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::size_t count = CacheTesting::entryNames(base()).size() - 1
        + CacheTesting::entryNames(m_storage->groupFolderPath("g")).size();
    EXPECT_EQ(count, 4u * 20);
}

TEST_F(CacheControllerFileStorageTest, AfterLostRowsTheirFilesAndEmptyGroupFoldersGo)
{
    auto database = openDatabase();
    store(*database, "kept", 10, 100);
    store(*database, "kept in a group", 10, 100, "group of the kept");
    store(*database, "lost", 10, 100);
    store(*database, "lost in a group", 10, 100, "group of the lost");
    CacheTesting::writeFile(base() / "notes.txt", "foreign");
    // The rows go as they would with a damaged file; their payloads stay behind until the sweep.
    database->removeCacheItem("lost");
    database->removeCacheItem("lost in a group");

    m_storage->removeFilesWithoutRows(*database);
    EXPECT_TRUE(hasFile("kept"));
    EXPECT_TRUE(hasFile("kept in a group", "group of the kept"));
    EXPECT_FALSE(hasFile("lost"));
    EXPECT_FALSE(std::filesystem::exists(m_storage->groupFolderPath("group of the lost")));
    EXPECT_TRUE(std::filesystem::exists(base() / "notes.txt"));

    // Without a row list read whole from an open database nothing is taken for an orphan.
    database->removeCacheItem("kept");
    auto closed = CacheControllerDatabase::create("other.db", std::nullopt);
    m_storage->removeFilesWithoutRows(*closed);
    EXPECT_TRUE(hasFile("kept"));
}

// Two storages over one folder stand for two processes: each holds its own descriptor of the folder's
// lock, as processes do.
TEST_F(CacheControllerFileStorageTest, ASweepNeverTakesThePayloadOfAWriteWhoseRowIsNotCommittedYet)
{
    auto database = openDatabase();
    auto other = CacheControllerFileStorage::create("QVCentralCacheController", m_directory.path());
    auto lockFile = m_directory.path() / ".QVCentralCacheController.lock";

    // The writer of the other "process": its payload file first, its row still to come.
    auto writing = other->lockForWriting();
    ASSERT_TRUE(writing);
    ASSERT_TRUE(other->set(sized(10), "written", std::nullopt));
    // A second writer may go on beside it; a sweeper may not.
    auto secondWriter = m_storage->lockForWriting();
    EXPECT_TRUE(secondWriter);
    secondWriter.reset();
    int probe = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);

    std::thread sweeper([&] { m_storage->removeFilesWithoutRows(*database); });
    EXPECT_TRUE(hasFile("written"));
    auto item = CacheItem::create();
    item->setCacheType(CacheItemType::rawDataToFile);
    database->insert(*item, fileBytes("row"), "written");
    writing.reset();
    sweeper.join();
    EXPECT_TRUE(hasFile("written"));

    // Once the writer is done the lock is free, and the sweep takes what no row names.
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    database->removeCacheItem("written");
    m_storage->removeFilesWithoutRows(*database);
    EXPECT_FALSE(hasFile("written"));
}

TEST_F(CacheControllerFileStorageTest, FoldersAre0700AndFiles0600WhateverTheUmask)
{
    mode_t saved = ::umask(0);
    auto storage = CacheControllerFileStorage::create("Private", m_directory.path());
    bool written = storage->set(sized(4), "key", "group");
    ::umask(saved);
    ASSERT_TRUE(written);
    auto mode = [](const std::filesystem::path& path) {
        struct stat status { };
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode(m_directory.path() / "Private"), 0700u);
    EXPECT_EQ(mode(storage->groupFolderPath("group")), 0700u);
    EXPECT_EQ(mode(storage->filePath("key", "group")), 0600u);
    EXPECT_EQ(mode(m_directory.path() / ".Private.lock"), 0600u);
}
