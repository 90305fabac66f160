/*
 * Checks the SQLite back store of the cache down to its file: schema, versions, row contents,
 * expiry, removal, rebuilding, journal modes and permissions. The fixture freezes the cache clock
 * and owns a temporary directory for the file. Tests write through CacheControllerDatabase and
 * often read back through a RawDatabase, a connection of its own with plain SQL, so that they see
 * what is in the file and not just what the class reports. The object has to be opened with
 * openDatabase before use, which the fixture's open helper does.
 */
#include "CacheTestSupport.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CodableCacheItem.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <thread>

using namespace QVFrameworkCoreLogic;
using CacheTesting::RawDatabase;
using CacheTesting::TemporaryDirectory;
using Foundation::Date;
using Key = CacheControllerDatabase::CacheItemKey;

namespace {

// The moment at which the fixture freezes the cache clock, in seconds since 1970. Creation dates
// in the expiry tests are counted from it.
constexpr double now1970 = 1'700'000'000;
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// A Cacheable that is not a CacheItem.
using Entry = CodableCacheItem<std::string>;

// The text in the value does not matter to these tests, because insert takes the bytes to store as
// an argument of its own.
Entry entry(std::shared_ptr<CacheItemConfiguration> configuration = CacheItemConfiguration::create(),
    Date creationDate = Date::fromTimeIntervalSince1970(now1970))
{
    return Entry("value", std::move(configuration), creationDate);
}

// A group of nullopt is stored as NULL, an empty text as a group whose name is empty. The removal
// tests depend on the two staying apart.
std::shared_ptr<CacheItemConfiguration> databaseConfiguration(
    double maximumAge, std::optional<std::string> group = std::nullopt, bool autoExpiration = true)
{
    auto result = CacheItemConfiguration::create(maximumAge);
    result->setGroupName(std::move(group));
    result->setAutoExpiration(autoExpiration);
    return result;
}

// Sets just the properties that end up in columns and gives the item no content; the bytes go to
// insert separately.
std::shared_ptr<CacheItem> item(
    CacheItemType type, std::shared_ptr<CacheItemConfiguration> settings, double created)
{
    auto result = CacheItem::create();
    result->setCacheType(type);
    result->setCacheConfiguration(std::move(settings));
    result->setCreationDate(Date::fromTimeIntervalSince1970(created));
    return result;
}

Foundation::Data bytes(std::string_view text)
{
    return Foundation::dataFromString(text);
}

// The texts SQLite keeps for the two tables: the statements from "CREATE" to before the semicolon.
const char* const expectedCacheSchema
    = "CREATE TABLE cache (\n        id VARCHAR(200) PRIMARY KEY,\n        "
      "groupName VARCHAR(200),\n        cacheType INTEGER,\n        "
      "rollingExpiration INTEGER,\n        autoExpiration INTEGER,\n        data "
      "BLOB,\n        timestamp INTEGER,\n        maximum_age INTEGER\n    )";
const char* const expectedMetadataSchema
    = "CREATE TABLE db_metadata (\n        id VARCHAR(4) PRIMARY KEY,\n        version INTEGER\n    )";

class CacheControllerDatabaseTest : public testing::Test {
public:
    CacheControllerDatabaseTest()
    {
        CacheClock::setDateProvider([] { return Date::fromTimeIntervalSince1970(now1970); });
    }
    // An empty provider takes the frozen date away again, as the provider is shared and would
    // outlast the test. Tests that move the date on therefore need no cleanup of their own.
    ~CacheControllerDatabaseTest() override { CacheClock::setDateProvider({}); }

    std::filesystem::path file() const { return m_directory.path() / "centralcache.db"; }

    std::shared_ptr<CacheControllerDatabase> open(CacheControllerDatabase::Options options = {})
    {
        // The result of opening is not checked here, so that tests of a failing open can use this
        // helper too and ask isOpen themselves.
        auto database = CacheControllerDatabase::create("centralcache.db", m_directory.path(), options);
        database->openDatabase();
        return database;
    }

    // A file of the given schema version holding one row under "kept".
    void arrangeFile(std::optional<std::string> version)
    {
        RawDatabase raw(file());
        // Without IF NOT EXISTS the statement fails on a file that already has the table, so the
        // file has to be removed before a second call.
        raw.exec("CREATE TABLE db_metadata (id VARCHAR(4) PRIMARY KEY, version INTEGER);");
        raw.exec(
            "CREATE TABLE cache (id VARCHAR(200) PRIMARY KEY, groupName VARCHAR(200), cacheType INTEGER, "
            "rollingExpiration INTEGER, autoExpiration INTEGER, data BLOB, timestamp INTEGER, "
            "maximum_age INTEGER);");
        // The text goes into the statement as it stands: "2" makes a number, "'three'" with its
        // inner quotes a text value, and nullopt leaves the table without a row.
        if (version)
            raw.exec("INSERT INTO db_metadata (version) VALUES (" + *version + ");");
        raw.exec("INSERT INTO cache VALUES ('kept', NULL, 0, 0, 1, x'01', 0, 0);");
    }

    TemporaryDirectory m_directory;
};

} // namespace

TEST_F(CacheControllerDatabaseTest, ANewFileHasBothTablesAndTheVersionRow)
{
    auto database = open();
    EXPECT_TRUE(database->isOpen());
    EXPECT_EQ(database->dbName(), "QVCacheControllerDal_DB");
    EXPECT_EQ(database->dbVersion(), 3);

    RawDatabase raw(file());
    // SQLite keeps the text of the statement with its blanks and line breaks, so a mere change of
    // layout makes this comparison fail too.
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_master WHERE name = 'cache'"),
        std::vector<std::string> { expectedCacheSchema });
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_master WHERE name = 'db_metadata'"),
        std::vector<std::string> { expectedMetadataSchema });
    // The version row has no id. SQLite accepts NULL in a primary key that is not an INTEGER one,
    // and quote makes it readable as the text NULL.
    EXPECT_EQ(raw.column("SELECT quote(id) || ' ' || version FROM db_metadata"),
        std::vector<std::string> { "NULL 3" });
    EXPECT_EQ(raw.integer("SELECT count(*) FROM cache"), 0);
    // Write-ahead logging unless told otherwise.
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string> { "wal" });
}

TEST_F(CacheControllerDatabaseTest, ACacheDirectoryWithUriCharactersHoldsTheFile)
{
    // In an SQLite file URI, "?" starts the parameters, "#" the fragment, and "%20" stands for a
    // blank. If this path went into a URI without escaping, it would name another file.
    auto caches = m_directory.path() / "a?b#c%20 d";
    auto database = CacheControllerDatabase::create("centralcache.db", caches);
    database->openDatabase();
    database->insert(entry(), bytes("x"), "k");
    // The directory did not exist before opening. A single entry with exactly this name shows that
    // it was created and that no shortened name appeared beside it.
    EXPECT_EQ(CacheTesting::entryNames(m_directory.path()), std::vector<std::string> { "a?b#c%20 d" });
    EXPECT_EQ(RawDatabase(caches / "centralcache.db").integer("SELECT count(*) FROM cache"), 1);
}

TEST_F(CacheControllerDatabaseTest, OlderOrUnreadableFilesAreRebuiltAndNewerOnesKept)
{
    // The member kept tells whether the row stored under the key "kept" has to survive opening.
    // Version 3 and the newer 4 keep their file; a lower, missing or unreadable version leads to a
    // rebuild.
    struct Case {
        const char* name;
        std::function<void(CacheControllerDatabaseTest&)> arrange;
        bool kept;
    } cases[] = {
        { "version 2", [](auto& test) { test.arrangeFile("2"); }, false },
        { "version 3", [](auto& test) { test.arrangeFile("3"); }, true },
        { "version 4", [](auto& test) { test.arrangeFile("4"); }, true },
        { "no version row", [](auto& test) { test.arrangeFile(std::nullopt); }, false },
        { "a version that is no integer", [](auto& test) { test.arrangeFile("'three'"); }, false },
        { "no db_metadata table",
            [](auto& test) {
                // This file is a valid database with a cache table of another layout, so it is the
                // missing version table that has to bring on the rebuild.
                RawDatabase raw(test.file());
                raw.exec("CREATE TABLE cache (id TEXT PRIMARY KEY);");
                raw.exec("INSERT INTO cache VALUES ('kept');");
            },
            false },
        { "not a database", [](auto& test) { CacheTesting::writeFile(test.file(), std::string(4096, 'x')); },
            false },
        { "an empty file", [](auto& test) { CacheTesting::writeFile(test.file(), ""); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        c.arrange(*this);
        if (!c.kept) {
            // Whatever journal or log lay beside the old file goes with it.
            for (const char* suffix : { "-journal", "-wal", "-shm" })
                CacheTesting::writeFile(file().string() + suffix, "stale");
        }
        auto database = open();
        EXPECT_TRUE(database->isOpen());
        // The row doubles as the mark of the old file: it can be read if the file was kept and is
        // gone if a new one was made.
        EXPECT_EQ(database->getData("kept").has_value(), c.kept);
        if (!c.kept) {
            RawDatabase raw(file());
            EXPECT_EQ(raw.column("SELECT version FROM db_metadata"), std::vector<std::string> { "3" });
            EXPECT_EQ(raw.integer("SELECT count(*) FROM cache"), 0);
            // The new file may have a log and shared memory of its own, so the companions are
            // judged by their content and not by their absence.
            for (const char* suffix : { "-journal", "-wal", "-shm" }) {
                auto companion = CacheTesting::readFile(file().string() + suffix);
                EXPECT_NE(companion, "stale") << suffix;
            }
        }
    }
}

TEST_F(CacheControllerDatabaseTest, ABusyFileIsNeitherRebuiltNorUsed)
{
    arrangeFile("3");
    RawDatabase other(file());
    other.exec("BEGIN EXCLUSIVE;");
    // The other connection holds the exclusive lock, so reading the version meets a busy file. A
    // timeout of 0 makes that fail at once instead of waiting for a lock that this same thread
    // releases later.
    auto database = open({ .busyTimeout = std::chrono::milliseconds(0) });
    EXPECT_FALSE(database->isOpen());
    EXPECT_EQ(database->getData("kept"), std::nullopt);
    other.exec("COMMIT;");
    // The row is still in place once the lock is gone, so a busy file was not taken for a damaged
    // one and replaced.
    EXPECT_EQ(other.integer("SELECT count(*) FROM cache WHERE id = 'kept'"), 1);
}

TEST_F(CacheControllerDatabaseTest, WithoutABackStoreEveryOperationFindsNothing)
{
    std::filesystem::create_directory(file()); // a folder where the file should be: opening fails
    // Two ways to end up without a back store: an open that fails, and a cache directory that is
    // nullopt.
    std::vector<std::shared_ptr<CacheControllerDatabase>> databases { open(),
        CacheControllerDatabase::create("centralcache.db", std::nullopt) };
    // The first object was already opened by the helper.
    databases[1]->openDatabase();
    for (const auto& database : databases) {
        EXPECT_FALSE(database->isOpen());
        database->insert(entry(), bytes("x"), "k");
        EXPECT_EQ(database->getData("k"), std::nullopt);
        EXPECT_EQ(database->getCacheType("k"), std::nullopt);
        EXPECT_EQ(database->getDatabaseSize(), 0u);
        EXPECT_TRUE(database->getFileCacheItemsOldestFirst().empty());
        // The two listings differ here: getFileCacheItemsOldestFirst gives an empty list, while
        // this one gives nullopt, so that a caller can tell a store without such rows from one
        // that cannot be read.
        EXPECT_EQ(database->fileCacheItemsOldestFirst(), std::nullopt);
        database->removeAllCacheItems(std::nullopt);
    }
    // The folder in the way is left alone and not removed to make room for a file.
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(CacheControllerDatabaseTest, InsertWritesOneWholeRowPerKey)
{
    auto database = open();
    auto settings = databaseConfiguration(90.7, "group");
    settings->setRollingExpiration(true);
    settings->setAutoExpiration(false);
    database->insert(*item(CacheItemType::rawDataToFile, settings, now1970 + 0.9), bytes("first"), "key");
    // Same key as the line above with another type and other bytes, so this has to replace the
    // whole row and not add one.
    database->insert(*item(CacheItemType::image, settings, now1970 + 0.9), bytes("second"), "key");
    database->insert(entry(), bytes("plain"), "entry");

    RawDatabase raw(file());
    // The age 90.7 is stored as 90 and the date's extra 0.9 s is cut off. Type 2 is image, the
    // type of the second insert. In SQL, joining with a NULL gives NULL, so the match also shows
    // that each of these columns has a value.
    EXPECT_EQ(
        raw.column("SELECT id || '|' || groupName || '|' || cacheType || '|' || rollingExpiration || '|' || "
                   "autoExpiration || '|' || CAST(data AS TEXT) || '|' || timestamp || '|' || maximum_age "
                   "FROM cache WHERE id = 'key'"),
        std::vector<std::string> { "key|group|2|1|0|second|1700000000|90" });
    // Not a CacheItem: type 0; no group: NULL.
    EXPECT_EQ(
        raw.column("SELECT cacheType || ' ' || quote(groupName) || ' ' || autoExpiration FROM cache WHERE "
                   "id = 'entry'"),
        std::vector<std::string> { "0 NULL 1" });
    EXPECT_EQ(database->getData("key"), bytes("second"));
    EXPECT_EQ(database->getCacheType("key"), CacheItemType::image);
    EXPECT_EQ(database->getGroupName("key"), "group");
    EXPECT_EQ(database->getGroupName("entry"), std::nullopt);
    EXPECT_EQ(database->getData("missing"), std::nullopt);
}

TEST_F(CacheControllerDatabaseTest, KeysAreWholeTexts)
{
    auto database = open();
    // The length is passed because a string made from the bare literal would end at the zero byte,
    // and both keys would then be "a".
    const std::string first("a\0b", 3);
    const std::string second("a\0c", 3);
    database->insert(entry(), bytes("1"), first);
    database->insert(entry(), bytes("2"), second);
    EXPECT_EQ(RawDatabase(file()).integer("SELECT count(*) FROM cache"), 2);
    EXPECT_EQ(database->getData(first), bytes("1"));
    EXPECT_EQ(database->getData(second), bytes("2"));
    // A key cut off at its zero byte, in storing or in looking up, would be found here.
    EXPECT_EQ(database->getData("a"), std::nullopt);
}

TEST_F(CacheControllerDatabaseTest, SecondsAreTruncatedAndClampedToThe32BitColumns)
{
    // C++ leaves the conversion of a double to an integer undefined when the value does not fit,
    // so clampedSeconds has to settle infinity, NaN and large values first. They go to the nearer
    // end of the 32-bit range, NaN to 0. Values within the range lose their fraction towards zero,
    // so -1.9 becomes -1 and not -2.
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        std::int32_t stored;
    } cases[] = {
        { 1.9, 1 },
        { -1.9, -1 },
        { 2147483647.0, int32Max },
        // After 19 January 2038 03:14:07 UTC.
        { 2147483648.0, int32Max },
        { 4e12, int32Max },
        // Before 13 December 1901 20:45:52 UTC.
        { -2147483649.0, int32Min },
        { infinity, int32Max },
        { -infinity, int32Min },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CacheControllerDatabase::clampedSeconds(c.seconds), c.stored);
    }

    auto database = open();
    // Both columns are clamped: the date 3e9 and the infinite age are each stored as 2147483647.
    // The row "early" below gets the lowest date and, from NaN, an age of 0.
    database->insert(
        entry(databaseConfiguration(infinity), Date::fromTimeIntervalSince1970(3e9)), bytes("x"), "late");
    database->insert(entry(databaseConfiguration(std::nan("")), Date::fromTimeIntervalSince1970(-3e9)),
        bytes("x"), "early");
    RawDatabase raw(file());
    EXPECT_EQ(raw.column("SELECT timestamp || ' ' || maximum_age FROM cache ORDER BY id"),
        (std::vector<std::string> { "-2147483648 0", "2147483647 2147483647" }));

    // Past 2038 "now" is clamped too, and the sums are not: an old row still expires, the clamped
    // infinite one never does.
    CacheClock::setDateProvider([] { return Date::fromTimeIntervalSince1970(5e9); });
    // "old" ends at 0 + 10, long before the clamped now of 2147483647. "late" ends at 2147483647 +
    // 2147483647, a sum that would wrap round to a negative number in 32 bits and look expired.
    // "early" has age 0 and does not expire, however old its date.
    database->insert(entry(databaseConfiguration(10), Date::fromTimeIntervalSince1970(0)), bytes("x"), "old");
    EXPECT_EQ(database->getExpiredCacheItems(CacheItemType::serialized),
        (std::vector<Key> { { "old", std::nullopt } }));
}

TEST_F(CacheControllerDatabaseTest, CacheTypesOutsideTheEnumerationReadAsNothing)
{
    auto database = open();
    RawDatabase raw(file());
    // Plain SQL is used because some of these values have no counterpart in the enumeration. The
    // text 'x' stays a text although the column is declared INTEGER, since SQLite converts only
    // what looks like a number.
    raw.exec("INSERT INTO cache (id, cacheType) VALUES ('0', 0), ('1', 1), ('2', 2), ('3', 3), ('-1', -1), "
             "('null', NULL), ('text', 'x');");
    struct Case {
        const char* key;
        std::optional<CacheItemType> type;
    } cases[] = {
        { "0", CacheItemType::serialized },
        { "1", CacheItemType::rawDataToFile },
        { "2", CacheItemType::image },
        { "3", std::nullopt },
        { "-1", std::nullopt },
        { "null", std::nullopt },
        { "text", std::nullopt },
        { "missing", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(database->getCacheType(c.key), c.type);
    }
}

TEST_F(CacheControllerDatabaseTest, UpdateTimestampWritesTheValuesOwnCreationDate)
{
    auto database = open();
    Entry value = entry(databaseConfiguration(10), Date::fromTimeIntervalSince1970(1000));
    database->insert(value, bytes("x"), "k");
    // The date changes after the insert, from 1000 to 2000.5, and is stored as 2000. The frozen
    // clock stands at a far later time, so a timestamp taken from it would show.
    value.setCreationDate(Date::fromTimeIntervalSince1970(2000.5));
    database->updateTimestamp(value, "k");
    // Updating an unknown key must not create a row; the query below finds "k" alone.
    database->updateTimestamp(value, "missing");
    RawDatabase raw(file());
    EXPECT_EQ(raw.column("SELECT id || ' ' || timestamp FROM cache"), std::vector<std::string> { "k 2000" });
}

TEST_F(CacheControllerDatabaseTest, RemovalsByKeyByGroupAndAll)
{
    auto database = open();
    // Run again before most of the removals, because the one before has changed the rows. It
    // covers the cases that matter to groups: no group, the empty group, a group of two and a
    // group of one.
    auto fill = [&] {
        database->removeAllCacheItems(std::nullopt);
        database->insert(entry(databaseConfiguration(0)), bytes("x"), "none");
        database->insert(entry(databaseConfiguration(0, "")), bytes("x"), "empty");
        database->insert(entry(databaseConfiguration(0, "g")), bytes("x"), "g1");
        database->insert(entry(databaseConfiguration(0, "g")), bytes("x"), "g2");
        database->insert(entry(databaseConfiguration(0, "h")), bytes("x"), "h");
    };
    auto keys = [&] { return RawDatabase(file()).column("SELECT id FROM cache ORDER BY id"); };

    fill();
    database->removeCacheItem("g1");
    database->removeCacheItem("missing");
    EXPECT_EQ(keys(), (std::vector<std::string> { "empty", "g2", "h", "none" }));

    fill();
    database->removeAllCacheItems("g");
    EXPECT_EQ(keys(), (std::vector<std::string> { "empty", "h", "none" }));

    // The empty group is a group of its own: it never stands for every row.
    fill();
    database->removeAllCacheItems("");
    EXPECT_EQ(keys(), (std::vector<std::string> { "g1", "g2", "h", "none" }));
    fill();
    // The listing returns the group along with the key, and a row without a group does not count
    // as part of the empty one.
    EXPECT_EQ(database->cacheItems(""), (std::vector<Key> { { "empty", "" } }));
    EXPECT_EQ(database->cacheItems("nothing"), std::vector<Key> {});

    fill();
    database->removeAllCacheItems(std::nullopt);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CacheControllerDatabaseTest, ExpiryListingAndExpiryDelete)
{
    auto database = open();
    const double now = now1970;
    // A row has expired when created plus maximumAge lies before now. For "expired" that is now -
    // 11 + 10 = now - 1, which has passed; for "ends this second" it is now - 10 + 10 = now, which
    // has not. An age of 0 or less means no expiry, even for rows created at 0.
    struct Row {
        const char* key;
        CacheItemType type;
        double maximumAge;
        double created;
        bool autoExpiration;
    } rows[] = {
        { "never", CacheItemType::rawDataToFile, 0, 0, true },
        { "negative", CacheItemType::rawDataToFile, -5, 0, true },
        { "expired", CacheItemType::rawDataToFile, 10, now - 11, true },
        { "kept by its flag", CacheItemType::rawDataToFile, 10, now - 11, false },
        { "ends this second", CacheItemType::rawDataToFile, 10, now - 10, true },
        { "fresh", CacheItemType::rawDataToFile, 10, now, true },
        { "other type", CacheItemType::image, 10, now - 11, true },
    };
    for (const Row& row : rows)
        database->insert(
            *item(row.type, databaseConfiguration(row.maximumAge, "g", row.autoExpiration), row.created),
            bytes("x"), row.key);

    auto expired = database->getExpiredCacheItems(CacheItemType::rawDataToFile);
    // Sorted by key first, so that the comparison does not depend on the order in which the rows
    // are listed.
    std::sort(expired.begin(), expired.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    // The listing takes no notice of the auto-expiration flag, but the delete below does: "kept by
    // its flag" is listed here and still survives.
    EXPECT_EQ(expired, (std::vector<Key> { { "expired", "g" }, { "kept by its flag", "g" } }));
    EXPECT_EQ(
        database->getExpiredCacheItems(CacheItemType::image), (std::vector<Key> { { "other type", "g" } }));
    EXPECT_TRUE(database->getExpiredCacheItems(CacheItemType::serialized).empty());

    // The delete is not bound to one type, so the expired image row "other type" goes as well.
    database->removeExpiredCacheItems();
    EXPECT_EQ(RawDatabase(file()).column("SELECT id FROM cache ORDER BY id"),
        (std::vector<std::string> { "ends this second", "fresh", "kept by its flag", "negative", "never" }));
}

TEST_F(CacheControllerDatabaseTest, FileBackedRowsComeOldestFirst)
{
    auto database = open();
    // The dates go in as 300, 50, 100, 200, so the order of insertion cannot pass for the order of
    // age. The oldest row, "serialized", must not be listed, since its type is not one of the two
    // file-backed ones.
    database->insert(*item(CacheItemType::image, databaseConfiguration(0, "g"), 300), bytes("x"), "newest");
    database->insert(
        *item(CacheItemType::serialized, databaseConfiguration(0), 50), bytes("x"), "serialized");
    database->insert(
        *item(CacheItemType::rawDataToFile, databaseConfiguration(0), 100), bytes("x"), "oldest");
    database->insert(
        *item(CacheItemType::rawDataToFile, databaseConfiguration(0, ""), 200), bytes("x"), "middle");
    EXPECT_EQ(database->getFileCacheItemsOldestFirst(),
        (std::vector<Key> { { "oldest", std::nullopt }, { "middle", "" }, { "newest", "g" } }));
}

TEST_F(CacheControllerDatabaseTest, BulkDeletesShrinkTheFile)
{
    using JournalMode = CacheControllerDatabase::JournalMode;
    for (auto mode : { JournalMode::rollback, JournalMode::wal }) {
        SCOPED_TRACE(mode == JournalMode::wal ? "wal" : "rollback");
        std::filesystem::remove(file());
        auto database = open({ .journalMode = mode });
        // 32 rows of 64 KiB make 2 MiB of content, far more than the tables need when they are
        // empty.
        const Foundation::Data large(64 * 1024, 7);
        for (int index = 0; index < 32; ++index)
            database->insert(entry(), large, "k" + std::to_string(index));
        // The log counts: that is where the latest writes are until a checkpoint.
        std::filesystem::path log = file();
        log += "-wal";
        auto full = database->getDatabaseSize();
        EXPECT_EQ(full,
            std::filesystem::file_size(file())
                + (std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0));
        EXPECT_GT(full, 32u * 64 * 1024);
        database->removeAllCacheItems(std::nullopt);
        // The limit is less than the content of one row. A plain DELETE leaves the freed pages in
        // the file, so it is met only if the file is compacted and, in the log mode, the log is
        // emptied too.
        EXPECT_LT(database->getDatabaseSize(), 64u * 1024);
    }
}

TEST_F(CacheControllerDatabaseTest, AFileOfTheRollbackJournalSwitchesToTheLogWithItsRows)
{
    {
        // The block ends the lives of both connections before the file is opened again, because
        // SQLite needs the file to itself to change to the log.
        auto older = open({ .journalMode = CacheControllerDatabase::JournalMode::rollback });
        older->insert(entry(), bytes("x"), "k");
        RawDatabase raw(file());
        EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string> { "delete" });
    }
    auto database = open();
    database->insert(entry(), bytes("y"), "later");
    RawDatabase raw(file());
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string> { "wal" });
    // One row from before the switch and one from after it, to show that the change of mode lost
    // nothing.
    EXPECT_EQ(database->getData("k"), bytes("x"));
    EXPECT_EQ(database->getData("later"), bytes("y"));
}

TEST_F(CacheControllerDatabaseTest, CallersOnManyThreadsAreSerialised)
{
    auto database = open();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < 12; ++index) {
                // Thread and index together make the key unique, so a thread can expect to read
                // back exactly what it wrote, whatever the others do meanwhile.
                std::string key = std::to_string(thread) + "-" + std::to_string(index);
                database->insert(
                    *item(CacheItemType::rawDataToFile, databaseConfiguration(0), index), bytes(key), key);
                EXPECT_EQ(database->getData(key), bytes(key));
                // The result is not used. The call puts a reader of many rows among the writers.
                database->getFileCacheItemsOldestFirst();
                if (index % 4 == 0)
                    database->removeCacheItem(key);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Each thread removes the keys with index 0, 4 and 8, so 9 of its 12 rows remain.
    EXPECT_EQ(RawDatabase(file()).integer("SELECT count(*) FROM cache"), 4 * 9);
}

TEST_F(CacheControllerDatabaseTest, ATableFoundDamagedIsRebuiltAndTheWriteThatFoundItSucceeds)
{
    struct Case {
        // The function returns whether the statement got what it asked for: the insert whether it
        // was stored, the two reads whether they found an old row.
        const char* name;
        // The first statement after the reopening; whether it was a write that must have landed.
        std::function<bool(CacheControllerDatabase&)> firstStatement;
    } cases[] = {
        { "a write",
            [](CacheControllerDatabase& database) { return database.insert(entry(), bytes("new"), "new"); } },
        { "a read", [](CacheControllerDatabase& database) { return database.getData("old").has_value(); } },
        { "a listing",
            [](CacheControllerDatabase& database) {
                // Dereferenced without a check, so the listing has to return a list even when it
                // was the statement that met the damage. After the rebuild that list is empty.
                return !database.fileCacheItemsOldestFirst()->empty();
            } },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        std::filesystem::remove(file());
        {
            // The object goes away at the end of this block, so the damage is done to a file that
            // nothing has open.
            auto database = open();
            for (int index = 0; index < 20; ++index)
                database->insert(entry(), bytes("old"), index ? "old" + std::to_string(index) : "old");
        }
        CacheTesting::damageTable(file(), "cache");

        // Opening reads the version only: nothing is rebuilt before a statement meets the damage.
        int rebuilds = 0;
        // Not made through the open helper, because the handler has to be set before the database
        // is opened to count a rebuild during opening too.
        auto database = CacheControllerDatabase::create("centralcache.db", m_directory.path());
        database->setRebuildHandler([&] { ++rebuilds; });
        database->openDatabase();
        ASSERT_TRUE(database->isOpen());
        EXPECT_EQ(rebuilds, 0);

        bool landed = current.firstStatement(*database);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_TRUE(database->isOpen());
        // Of the three statements, just the write may succeed: it is stored in the rebuilt file,
        // while the old rows that the reads look for are gone.
        EXPECT_EQ(landed, std::string(current.name) == "a write");
        // The file works again: a write and a read after it succeed, and it is whole.
        EXPECT_TRUE(database->insert(entry(), bytes("after"), "after"));
        EXPECT_EQ(database->getData("after"), bytes("after"));
        EXPECT_EQ(database->getData("old"), std::nullopt);
        RawDatabase raw(file());
        EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string> { "ok" });
        EXPECT_EQ(raw.integer("SELECT version FROM db_metadata;"), 3);
    }
}

TEST_F(CacheControllerDatabaseTest, CompactionRunsOnlyWhenRowsWereDeleted)
{
    // Compaction ends by emptying the write-ahead log: a log that keeps frames was not compacted.
    std::filesystem::path log = file();
    log += "-wal";
    auto database = open();
    database->insert(entry(), bytes("x"), "k");
    database->removeCacheItem("k");
    // The insert and the removal by key have left frames in the log. Without them the next check
    // could not tell a compaction from a log that was empty from the start.
    ASSERT_GT(std::filesystem::file_size(log), 0u);

    // The table is empty at this point, so none of these three calls deletes a row and the log has
    // to keep its frames.
    database->removeAllCacheItems(std::nullopt);
    database->removeAllCacheItems(std::string("no such group"));
    database->removeExpiredCacheItems();
    EXPECT_GT(std::filesystem::file_size(log), 0u);

    database->insert(entry(databaseConfiguration(10)), bytes("x"), "expired");
    // The row was created at now1970 with an age of 10, so 60 s later it has expired. The delete
    // then removes one row and the log is emptied.
    CacheClock::setDateProvider([] { return Date::fromTimeIntervalSince1970(now1970 + 60); });
    database->removeExpiredCacheItems();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    database->insert(entry(), bytes("x"), "k");
    database->removeAllCacheItems(std::nullopt);
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
}

// Two objects over one file stand for two processes sharing the cache.
TEST_F(CacheControllerDatabaseTest, AWriteGoesToTheFileThatNowStandsAtThePath)
{
    auto first = open();
    auto second = open();
    first->insert(entry(), bytes("a"), "a");
    // The user clears the cache folder, or another process rebuilt the file.
    for (const char* suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(file().string() + suffix);

    // Both objects still have the removed file open, and on POSIX systems such a file lives on
    // without a name. A write into it would report success and be lost, so second has to notice
    // the change and create a new file.
    EXPECT_TRUE(second->insert(entry(), bytes("b"), "b"));
    // By now second has made a new file, and first has to join it. Had first replaced it once
    // more, "b" would be missing from the result. "a" went with the removed file.
    EXPECT_TRUE(first->insert(entry(), bytes("c"), "c"));
    RawDatabase raw(file());
    EXPECT_EQ(raw.column("SELECT id FROM cache ORDER BY id;"), (std::vector<std::string> { "b", "c" }));
    EXPECT_EQ(first->getData("b"), bytes("b"));
}

TEST_F(CacheControllerDatabaseTest, TheFileAndItsJournalsAre0600WhateverTheUmask)
{
    using JournalMode = CacheControllerDatabase::JournalMode;
    // A file of an earlier build, made with the umask's mode.
    CacheTesting::writeFile(file(), "");
    std::filesystem::permissions(file(), std::filesystem::perms(0644));
    std::filesystem::remove(file());
    // A umask of 0 takes no permission bits away, so the 0600 found below has to come from the
    // class. The umask belongs to the whole process, which is why the old value is kept and put
    // back at the end.
    mode_t saved = ::umask(0);
    {
        auto database = open();
        database->insert(entry(), bytes("x"), "k");
        EXPECT_EQ(CacheTesting::modeOf(file()), 0600u);
        EXPECT_EQ(CacheTesting::modeOf(file().string() + "-wal"), 0600u);
        EXPECT_EQ(CacheTesting::modeOf(file().string() + "-shm"), 0600u);
    }
    // Opens the existing file's permissions to everyone, to show that opening narrows the mode of
    // a file that is already there and not just of one it creates.
    std::filesystem::permissions(file(), std::filesystem::perms(0666));
    {
        auto database = open({ .journalMode = JournalMode::rollback });
        EXPECT_EQ(CacheTesting::modeOf(file()), 0600u);
    }
    ::umask(saved);
}
