/*
 * Keeps cache entries as rows of an SQLite file, one row per key, and goes on without a file when
 * the disk or database fails. openDatabase() comes first; until it succeeds there is no connection
 * and the other calls return their empty or false fallback. Queries pass through attempt(), which
 * rebuilds a damaged file or frees space, and withStatement(), which reuses compiled statements.
 * Writes first call prepareWrite(), which notices a file that was removed or replaced by another
 * process. m_lock guards the connection and its statements, while m_recordLock guards a separate
 * record of rows the disk failed to drop or replace.
 */
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"

#include "Platform/Foundation/Files/StoredFile.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CacheLog.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace QVFrameworkCoreLogic {

namespace {

// The statements, character for character as every build has written them (clang-format would
// split them).
// clang-format off
// The schema. Files written here carry version 3.
constexpr std::string_view createMetadataTable = "    CREATE TABLE db_metadata (\n        id VARCHAR(4) PRIMARY KEY,\n        version INTEGER\n    );";
// The primary key on id is what lets a second store of the same key replace the first row.
// timestamp and maximum_age are whole seconds, and their sum is the moment of expiry. A
// maximum_age of 0 or less means the row does not expire, since the expiry queries ask for
// maximum_age > 0.
constexpr std::string_view createCacheTable = "    CREATE TABLE cache (\n        id VARCHAR(200) PRIMARY KEY,\n        groupName VARCHAR(200),\n        cacheType INTEGER,\n        rollingExpiration INTEGER,\n        autoExpiration INTEGER,\n        data BLOB,\n        timestamp INTEGER,\n        maximum_age INTEGER\n    );";
constexpr std::string_view readVersion = "    SELECT\n        version\n    FROM\n        db_metadata\n    LIMIT 1;";
// The id column is left out and so stays NULL, which SQLite accepts in a primary key that is not
// INTEGER. Reading the version back therefore takes the first row instead of looking up an id.
constexpr std::string_view insertVersion = "    INSERT INTO db_metadata (\n        version\n    ) VALUES (\n        ?\n    );";

// The columns stand in another order than in the table: cacheType comes before groupName. The
// bindings in insert() follow this order, so a change here has to be made there too.
constexpr std::string_view insertOrReplace = "    INSERT OR REPLACE INTO cache\n        (id, cacheType, groupName, rollingExpiration, autoExpiration, data, timestamp, maximum_age)\n    VALUES\n        (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr std::string_view selectData = "    SELECT\n        data\n    FROM\n        cache\n    WHERE\n        id = ?;";
constexpr std::string_view selectCacheType = "    SELECT\n        cacheType\n    FROM\n        cache\n    WHERE\n        id = ?\n    LIMIT 1";
constexpr std::string_view selectGroupName = "    SELECT\n        groupName\n    FROM\n        cache\n    WHERE\n        id = ?\n    LIMIT 1";
constexpr std::string_view updateTimestampOfRow = "    UPDATE\n        cache\n    SET\n        timestamp = ?\n    WHERE\n        id = ?;";
constexpr std::string_view deleteById = "    DELETE FROM\n        cache\n    WHERE\n        id = ?;";
// A comparison with NULL is not true in SQL, so rows stored without a group are untouched by this
// statement whatever group is bound.
constexpr std::string_view deleteByGroup = "    DELETE FROM\n        cache\n    WHERE\n        groupName = ?;";
constexpr std::string_view deleteAll = "DELETE FROM cache;";
// The comparison is strict. A row with timestamp 1000 and maximum_age 60 is still valid at 1060
// and counts as expired from 1061. SQLite adds in 64 bits, so the sum of two stored 32-bit values
// cannot overflow.
constexpr std::string_view selectExpiredOfType = "    SELECT\n        *\n    FROM\n        cache\n    WHERE\n        cacheType = ?\n    AND\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?;";
constexpr std::string_view deleteExpiredWithAutoExpiration = "    DELETE FROM\n        cache\n    WHERE\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?\n    AND\n        autoExpiration = ?;";
constexpr std::string_view vacuumDatabase = "VACUUM;";
// changes() speaks of the latest INSERT, UPDATE or DELETE on this same connection, so it has to be
// asked directly after the statement in question.
constexpr std::string_view rowsChangedByLastStatement = "SELECT changes() > 0;";
constexpr std::string_view truncateWriteAheadLog = "PRAGMA wal_checkpoint(TRUNCATE);";
// Written in the same layout: the payload rows for trimming, and the rows of one group.
constexpr std::string_view selectFileBackedOldestFirst = "    SELECT\n        id, groupName\n    FROM\n        cache\n    WHERE\n        cacheType >= 1\n    ORDER BY\n        timestamp ASC;";
constexpr std::string_view selectAutoExpiringExpiredOfType = "    SELECT\n        *\n    FROM\n        cache\n    WHERE\n        cacheType = ?\n    AND\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?\n    AND\n        autoExpiration = ?;";
constexpr std::string_view selectAll = "    SELECT\n        id, groupName\n    FROM\n        cache;";
constexpr std::string_view selectByGroup = "    SELECT\n        id, groupName\n    FROM\n        cache\n    WHERE\n        groupName = ?;";
// clang-format on

constexpr std::string_view setRollbackJournal = "PRAGMA journal_mode = DELETE;";
// SQLite stores this mode in the database file, so it outlasts the connection. That is why the
// rollback mode is set explicitly as well: a file last used with a write-ahead log would otherwise
// keep it.
constexpr std::string_view setWriteAheadLog = "PRAGMA journal_mode = WAL;";
// Under write-ahead logging this syncs at checkpoints and not at each commit. A power cut may lose
// the latest entries but does not corrupt the file, which is an acceptable price for a cache.
constexpr std::string_view setNormalSync = "PRAGMA synchronous = NORMAL;";

// The files SQLite keeps beside a database: the rollback journal, the write-ahead log and its index.
constexpr std::string_view companionSuffixes[] = { "-journal", "-wal", "-shm" };

SQLiteValue text(std::string_view value)
{
    return SQLiteValue::string(std::string(value));
}

// Booleans are stored as 1 or 0, and the expiry statements rely on it when they compare
// autoExpiration with a bound 1.
SQLiteValue flag(bool value)
{
    return SQLiteValue::int32(value ? 1 : 0);
}

// A result that says the file itself is not a usable cache database (rebuild it), as opposed to one
// that says it could not be reached just now (busy, locked, I/O, memory: leave it alone).
bool meansDamagedFile(int primaryResultCode)
{
    switch (primaryResultCode) {
    case 0: // a column that could not be read: not our schema
    case SQLITE_ERROR: // no such table, no such column
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

// A statement's result that says the file is damaged: the file is rebuilt whatever statement met it.
bool meansDamageFoundLater(int primaryResultCode)
{
    // Narrower than the test at opening: SQLITE_ERROR and SQLITE_SCHEMA are left out, so a single
    // statement that fails for such a reason does not cost the whole file.
    return primaryResultCode == SQLITE_CORRUPT || primaryResultCode == SQLITE_NOTADB;
}

// Two separate exception types carry an SQLite code. For any other exception there is no code, and
// the callers then assume neither damage nor a full disk.
std::optional<int> primaryResultCodeOf(const std::exception& error)
{
    if (const auto* statement = dynamic_cast<const DefaultSQLiteDatabase::PreparedStatement::Error*>(&error))
        return statement->primaryResultCode();
    if (const auto* database = dynamic_cast<const DefaultSQLiteDatabase::Error*>(&error))
        return database->primaryResultCode();
    return std::nullopt;
}

// A write that failed for want of space (or of a disk that took it): the log may have grown to fill the
// disk, and gives its space back once a checkpoint can run.
bool meansOutOfSpace(int primaryResultCode)
{
    return primaryResultCode == SQLITE_FULL || primaryResultCode == SQLITE_IOERR;
}

// Made by us before SQLite opens it, so that it is 0600 whatever the umask: SQLite gives its journal,
// log and index files the database file's mode. Files of earlier builds are narrowed.
void preparePrivateFile(const std::filesystem::path& path)
{
    // Without O_EXCL an existing database is opened untouched, and a new one starts with zero
    // bytes, which SQLite accepts as an empty database. O_NOFOLLOW makes the call fail on a
    // symbolic link, so the mode of the link's target is not changed here.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // Only regular files with group or other bits are changed, and the mask only takes bits
        // away: 0644 & 077 is 044, so the file becomes 0600, while a file of mode 0400 stays as it
        // is.
        struct stat status { };
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0)
            ::fchmod(fd, status.st_mode & 0600);
        ::close(fd);
    }
    // Companions are narrowed when present but not created, as SQLite makes them itself. lstat()
    // looks at a link and not at its target, so a link is passed over.
    for (std::string_view suffix : companionSuffixes) {
        std::filesystem::path companion = path;
        companion += suffix;
        struct stat status { };
        if (::lstat(companion.c_str(), &status) == 0 && S_ISREG(status.st_mode)
            && (status.st_mode & 077) != 0)
            ::chmod(companion.c_str(), status.st_mode & 0600);
    }
}

} // namespace

// The outcome decides what happens to the file at opening: usable keeps it, rebuild lets
// createDatabase() delete it, and unavailable closes the connection but leaves the file for a
// later run.
struct CacheControllerDatabase::VersionReading {
    enum Outcome { usable, rebuild, unavailable };
    Outcome outcome;
    // Why the file is rebuilt or unavailable, in words.
    std::string reason;
};

// Only constructs the object and touches no file. openDatabase() has to follow before anything is
// stored or found.
std::shared_ptr<CacheControllerDatabase> CacheControllerDatabase::create(
    std::string dbFileName, std::optional<std::filesystem::path> cachesDirectory, Options options)
{
    return std::make_shared<CacheControllerDatabase>(
        std::move(dbFileName), std::move(cachesDirectory), options);
}

CacheControllerDatabase::CacheControllerDatabase(
    std::string dbFileName, std::optional<std::filesystem::path> cachesDirectory, Options options)
    : m_dbFileName(std::move(dbFileName))
    , m_options(options)
    , m_cachesDirectory(std::move(cachesDirectory))
{
    // With an empty name the path would be the directory itself, so the path stays unset and
    // openDatabaseOnce() gives up with a log message.
    if (m_cachesDirectory && !m_dbFileName.empty())
        m_databasePath = *m_cachesDirectory / m_dbFileName;
}

CacheControllerDatabase::~CacheControllerDatabase()
{
    // Statements go before their connection.
    m_statements.clear();
    m_db.reset();
}

std::optional<std::filesystem::path> CacheControllerDatabase::defaultCachesDirectory()
{
    return CachesDirectory::url();
}

// Drops the fraction and limits the result to 32 bits, because converting NaN or an out-of-range
// double to an integer is undefined in C++. 12.9 gives 12, -1.5 gives -1, 5000000000 gives
// 2147483647 and NaN gives 0.
std::int32_t CacheControllerDatabase::clampedSeconds(double seconds) noexcept
{
    if (std::isnan(seconds))
        return 0;
    double truncated = std::trunc(seconds);
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}

// Uses the same clamping as the stored timestamps, so that the expiry queries compare values of
// one scale.
std::int32_t CacheControllerDatabase::now()
{
    return clampedSeconds(CacheClock::now().timeIntervalSince1970());
}

// Returns null if SQLite cannot open the file. A connection that is returned has not been checked
// for a schema: the callers either run getVersion() on it or create the tables.
std::unique_ptr<SQLiteDatabase> CacheControllerDatabase::openConnection(const std::filesystem::path& path)
{
    preparePrivateFile(path);
    std::unique_ptr<SQLiteDatabase> connection;
    try {
        connection = std::make_unique<DefaultSQLiteDatabase>(path);
    } catch (const std::exception& failure) {
        CacheLog::error(
            "The cache database " + path.string() + " cannot be opened: " + CacheLog::causeOf(failure));
        return nullptr;
    }
    // Settings that fail leave SQLite's defaults; the version check then judges the file.
    auto apply = [&](const std::string& pragma, bool returnsRow) {
        try {
            auto statement = connection->createPreparedStatement(pragma);
            if (returnsRow)
                statement->firstRow<MetadataColumns>();
            else
                statement->execute();
        } catch (const std::exception&) { }
    };
    // Waits out a short lock held by another connection instead of failing at once.
    apply("PRAGMA busy_timeout = " + std::to_string(m_options.busyTimeout.count()) + ";", true);
    // Comes after the busy timeout because changing the journal mode needs a lock that another
    // connection may hold for a moment.
    switch (m_options.journalMode) {
    case JournalMode::rollback:
        apply(std::string(setRollbackJournal), true);
        break;
    case JournalMode::wal:
        apply(std::string(setWriteAheadLog), true);
        apply(std::string(setNormalSync), false);
        break;
    }
    return connection;
}

// Prepared statements belong to their connection, so they go first. m_isOpen turns false even if a
// new connection follows at once, so whoever opens one has to store the flag again, as rebuild()
// and reopenIfReplaced() do.
void CacheControllerDatabase::closeConnection()
{
    m_statements.clear();
    m_db.reset();
    m_identity.reset();
    m_isOpen.store(false, std::memory_order_release);
}

// Device and inode tell files apart even if they share a path, so a database deleted and made anew
// under the same name gives another identity. A path that cannot be looked at gives none.
std::optional<CacheControllerDatabase::FileIdentity> CacheControllerDatabase::identityOf(
    const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

// The handler is called from createDatabase() while m_lock is held, and only if an earlier file
// was replaced. It has to be set before openDatabase() to hear of a rebuild during opening.
void CacheControllerDatabase::setRebuildHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_lock);
    m_onRebuild = std::move(handler);
}

void CacheControllerDatabase::openDatabase()
{
    std::lock_guard lock(m_lock);
    if (m_opened)
        return;
    // Set before the attempt, so that a failed opening is not repeated by later calls: the object
    // then stays without a back store.
    m_opened = true;
    openDatabaseOnce();
    if (!m_db)
        CacheLog::error("The cache runs without a back store: entries live in memory only");
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

// Each early return leaves m_db null, which openDatabase() reports as running in memory only. The
// steps build on each other: directory, lock between processes, stale record, connection, version
// check, and finally the rows an earlier run could not drop.
void CacheControllerDatabase::openDatabaseOnce()
{
    if (!m_databasePath) {
        CacheLog::error("The cache has no cache directory for its database");
        return;
    }
    if (!CachesDirectory::createIfNeeded(*m_cachesDirectory)) {
        CacheLog::error("The cache directory " + m_cachesDirectory->string() + " cannot be made");
        return;
    }

    // Processes starting together make or rebuild the file one at a time.
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    struct stat status { };
    bool exists = ::stat(m_databasePath->c_str(), &status) == 0;
    // ENOENT alone proves that there is no file. With another error, such as a denied permission,
    // a database may well be there, so nothing is created in its place.
    if (!exists && errno != ENOENT) {
        CacheLog::error("The cache database " + m_databasePath->string()
            + " cannot be looked at: " + std::error_code(errno, std::generic_category()).message());
        return;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        // Never removed or replaced: what stands there is not the cache's.
        CacheLog::error("The cache database " + m_databasePath->string() + " "
            + Foundation::StoredFile::writeProblem(*m_databasePath).value_or("is no regular file"));
        return;
    }
    // Has to come before the database is opened or made, because createDatabase() clears this
    // record and loadStaleRecord() reads what it held.
    openStaleRecord();
    if (exists) {
        m_db = openConnection(*m_databasePath);
        // A file that cannot be opened is left as it is; this run has no back store.
        if (!m_db)
            return;
        m_identity = identityOf(*m_databasePath);
    } else {
        // False because no file is being replaced, so the rebuild handler is not called.
        createDatabase(false);
    }

    // No connection reads as version 1: a creation that failed above is tried once more.
    auto version = getVersion();
    switch (version.outcome) {
    case VersionReading::usable:
        break;
    case VersionReading::rebuild:
        if (exists)
            CacheLog::error(
                "The cache database " + m_databasePath->string() + " is rebuilt empty: " + version.reason);
        // Passing exists tells the rebuild handler about a lost file but not about a first
        // creation. The creation also closes any connection that was opened above.
        createDatabase(exists);
        break;
    case VersionReading::unavailable:
        CacheLog::error("The cache database " + m_databasePath->string()
            + " cannot be used now, and is left as it is: " + version.reason);
        closeConnection();
        break;
    }
    if (m_db) {
        // Runs once it is settled which file is used. If that file was just created, the record is
        // already cleared and there is nothing to load.
        loadStaleRecord();
        makeSpareRoom();
    }
}

// Opens the record of rows that should be gone or replaced but may still be in the file. For a
// database named items.db it is .items.db.stale in the same directory. Without it the cache still
// works, since the methods that write to the record return early.
void CacheControllerDatabase::openStaleRecord()
{
    std::filesystem::path path = *m_cachesDirectory / ("." + m_dbFileName + ".stale");
    std::string problem;
    m_staleRecord = CacheStaleRecord::open(path, problem);
    if (!m_staleRecord) {
        CacheLog::error("The cache cannot keep its record of what the disk did not take in " + path.string()
            + ": " + problem);
        return;
    }
    // This is a copy of what earlier runs left behind. Entries added during this run go to the
    // record only, so the two can be told apart.
    const auto& contents = m_staleRecord->contentsAtOpen();
    m_digestsAtOpen.insert(contents.keyDigests.begin(), contents.keyDigests.end());
    m_everyRowLeftStale = contents.everyRow;
}

// The record holds digests and not keys, so each row's key is digested and looked up. If it names
// a and b and the table holds a and c, then a is listed for dropping, c is passed over and b is
// struck from the record. If the mark for every row is set, both a and c are listed.
void CacheControllerDatabase::loadStaleRecord()
{
    // This is taken while m_lock is already held. The order is m_lock first, then m_recordLock;
    // taking them the other way round could deadlock.
    std::lock_guard recordLock(m_recordLock);
    if (m_digestsAtOpen.empty() && !m_everyRowLeftStale)
        return;
    std::vector<CacheItemKey> rows;
    try {
        rows = keysOf(selectAll, {});
    } catch (const std::exception& failure) {
        // Kept for the next open; until then this run reads what it finds.
        CacheLog::error("The cache database " + m_databasePath->string()
            + " cannot list the rows it was left to drop: " + CacheLog::causeOf(failure));
        return;
    }
    std::unordered_set<std::string> named;
    for (auto& row : rows) {
        auto digest = CacheStaleRecord::digest(row.key);
        if (m_digestsAtOpen.contains(digest))
            named.insert(std::move(digest));
        else if (!m_everyRowLeftStale)
            continue;
        // The digest itself stays in the record until recordTaken() removes it, so if this run
        // ends before the row is dropped, the next opening lists it again.
        m_keysLeftStale.push_back(std::move(row.key));
    }
    // Digests of keys that have no row any more name nothing left to drop.
    for (auto it = m_digestsAtOpen.begin(); it != m_digestsAtOpen.end();) {
        if (named.contains(*it)) {
            ++it;
            continue;
        }
        m_staleRecord->remove(*it);
        it = m_digestsAtOpen.erase(it);
    }
    // With the mark set each listed row lands in m_keysLeftStale, so an empty list means an empty
    // table and the mark has nothing left to cover.
    if (m_keysLeftStale.empty() && m_everyRowLeftStale) {
        m_staleRecord->clearEveryRow();
        m_everyRowLeftStale = false;
    }
}

// Resets the record on disk together with this run's copy of it, so that keys of the old file are
// not dropped from the new one.
void CacheControllerDatabase::clearStaleRecord()
{
    std::lock_guard recordLock(m_recordLock);
    if (!m_staleRecord)
        return;
    m_staleRecord->clear();
    m_digestsAtOpen.clear();
    m_keysLeftStale.clear();
    m_everyRowLeftStale = false;
    m_everyRowRecordedSince = false;
}

// Hands the list over once: a second call gets an empty one.
std::vector<std::string> CacheControllerDatabase::takeKeysLeftStale()
{
    std::lock_guard recordLock(m_recordLock);
    return std::exchange(m_keysLeftStale, {});
}

void CacheControllerDatabase::recordNotTaken(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return;
    // The digests are computed before the lock is taken, which keeps the time under it short.
    std::vector<std::string> digests;
    digests.reserve(keys.size());
    for (const auto& key : keys)
        digests.push_back(CacheStaleRecord::digest(key));
    std::lock_guard recordLock(m_recordLock);
    if (!m_staleRecord)
        return;
    if (!m_staleRecord->add(digests))
        CacheLog::error("The cache could not record what the disk did not take: a later start may find "
                        "older entries that this one removed or replaced");
}

void CacheControllerDatabase::recordEveryRowNotTaken()
{
    std::lock_guard recordLock(m_recordLock);
    if (!m_staleRecord)
        return;
    // Remembers that the mark now also stands for a failure of this run, so that recordSettled()
    // does not clear it along with the earlier one.
    m_everyRowRecordedSince = true;
    if (!m_staleRecord->setEveryRow())
        CacheLog::error("The cache could not record what the disk did not take: a later start may find "
                        "older entries that this one removed or replaced");
}

// Strikes a key from the record, so that a later opening does not drop the row that is now
// current. Asking namesAnyKey() first spares the digest in the usual case of an empty record.
void CacheControllerDatabase::recordTaken(std::string_view key)
{
    std::lock_guard recordLock(m_recordLock);
    // The record itself is asked: another process may have recorded the key since this one opened.
    if (!m_staleRecord || !m_staleRecord->namesAnyKey())
        return;
    m_staleRecord->remove(CacheStaleRecord::digest(key));
}

// Clears the mark for every row left by an earlier run, unless this run set it again: one mark
// serves both, and clearing it would lose the newer failure. m_staleRecord needs no check here,
// since m_everyRowLeftStale becomes true only from an open record.
void CacheControllerDatabase::recordSettled()
{
    std::lock_guard recordLock(m_recordLock);
    if (!m_everyRowLeftStale || m_everyRowRecordedSince)
        return;
    m_staleRecord->clearEveryRow();
    m_everyRowLeftStale = false;
}

// Deletes the old files and builds an empty database. m_db is set only after the tables and the
// version row are written, so a failure on the way leaves no connection and not a half-made one.
// Callers hold m_lock and the lock between processes, and they set m_isOpen afterwards.
void CacheControllerDatabase::createDatabase(bool replacing)
{
    // Closed first, so that no statement or connection of the old file survives its removal.
    closeConnection();
    const std::filesystem::path& path = *m_databasePath;
    auto failed = [&](const std::string& what) {
        CacheLog::error("The cache database " + path.string() + " cannot be made: " + what);
    };
    std::error_code error;
    // A file that is not there is no error for remove(), so the same path serves a first creation.
    std::filesystem::remove(path, error);
    if (error)
        return failed("the old file cannot be removed: " + error.message());
    // A journal or log left from the old database could be applied by SQLite to the new file of
    // the same name, so creation stops if one cannot be removed.
    for (std::string_view suffix : companionSuffixes) {
        std::filesystem::path companion = path;
        companion += suffix;
        std::filesystem::remove(companion, error);
        if (error)
            return failed(
                "its " + std::string(suffix.substr(1)) + " file cannot be removed: " + error.message());
    }
    // The rows it named went with the file.
    clearStaleRecord();

    auto connection = openConnection(path);
    if (!connection)
        return;
    try {
        connection->createPreparedStatement(createMetadataTable)->execute().finalize();
        connection->createPreparedStatement(createCacheTable)->execute().finalize();
        // The version goes in last. If an earlier step fails, the file has no version and the next
        // opening rebuilds it.
        connection->createPreparedStatement(insertVersion, { SQLiteValue::int32(dbVersion()) })
            ->execute()
            .finalize();
    } catch (const std::exception& failure) {
        return failed(CacheLog::causeOf(failure));
    }
    m_db = std::move(connection);
    m_identity = identityOf(path);
    // Called after the new connection is in place, and only when creation succeeded.
    if (replacing && m_onRebuild)
        m_onRebuild();
}

// Runs body and returns fallback if it fails for good. An empty what marks a read: its failures
// are not logged and it does not try to free space, but a damaged file is rebuilt all the same.
// body may run twice, so it has to bear repeating. Callers hold m_lock.
template<class Result, class Body>
Result CacheControllerDatabase::attempt(std::string_view what, Retry retry, Result fallback, Body&& body)
{
    if (!m_db)
        return fallback;
    auto written = [&] {
        Result result = body();
        if (!what.empty())
            keepLogWithinRoom();
        return result;
    };
    try {
        return written();
    } catch (const std::exception& error) {
        // The repair happens even with Retry::no; only the second run is left out. A full disk
        // leads to a retry only if space was really recovered. m_db is asked again because a
        // rebuild can end without a connection.
        bool again = rebuildIfDamaged(error)
            || (!what.empty() && recoverSpaceAfter(error, retry == Retry::withSpareRoom));
        if (!again || retry == Retry::no || !m_db) {
            if (!what.empty())
                reportFailure(what, error);
            return fallback;
        }
    }
    try {
        // The second run meets the repaired state: after a rebuild the table is empty, so a store
        // succeeds and a removal finds nothing to delete. There is no third run.
        return written();
    } catch (const std::exception& error) {
        if (!what.empty())
            reportFailure(what, error);
        return fallback;
    }
}

// True says that the damage was dealt with, not that a database is there again; attempt() looks at
// m_db for that.
bool CacheControllerDatabase::rebuildIfDamaged(const std::exception& error)
{
    auto code = primaryResultCodeOf(error);
    if (!code || !meansDamageFoundLater(*code))
        return false;
    CacheLog::error("The cache database " + m_databasePath->string() + " was found damaged ("
        + CacheLog::causeOf(error) + "): it is rebuilt empty");
    rebuild();
    return true;
}

void CacheControllerDatabase::rebuild()
{
    // One process at a time, so that no process removes a file another has just made.
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    auto current = identityOf(*m_databasePath);
    // If this process opened inode 41 and the path now leads to inode 57, another process has
    // replaced the file. If the inode is unchanged, or the path is empty, the file is made here.
    if (current && current != m_identity) {
        // Another process rebuilt it already: that file is the one to use.
        closeConnection();
        m_db = openConnection(*m_databasePath);
        m_identity = identityOf(*m_databasePath);
        // The other process's file has to pass the version check as well, otherwise it is replaced
        // in turn.
        if (!m_db || getVersion().outcome != VersionReading::usable)
            createDatabase(true);
    } else {
        createDatabase(true);
    }
    if (!m_db)
        CacheLog::error("The cache runs without a back store from now on: entries live in memory only");
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

// A connection goes on working on a deleted file, so without this check writes would land in a
// file no other process can open and vanish at exit. The first comparison is made without the lock
// between processes, as it runs before each store, timestamp update and removal.
void CacheControllerDatabase::reopenIfReplaced()
{
    if (!m_db || identityOf(*m_databasePath) == m_identity)
        return;
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    // Looked at again under the lock, because another process may have been in the middle of a
    // rebuild during the first look.
    auto current = identityOf(*m_databasePath);
    if (current == m_identity)
        return;
    closeConnection();
    if (current) {
        m_db = openConnection(*m_databasePath);
        m_identity = identityOf(*m_databasePath);
        if (m_db && getVersion().outcome == VersionReading::usable) {
            // closeConnection() cleared the flag, so it is set again on this early way out.
            m_isOpen.store(true, std::memory_order_release);
            return;
        }
    }
    // Removed, or replaced by something that is no cache database: a new one (the payload files of
    // the rows that went with it are orphans).
    CacheLog::error("The cache database " + m_databasePath->string()
        + (current ? " was replaced by a file that is no cache database" : " was removed")
        + ": it is made anew");
    createDatabase(true);
    if (!m_db)
        CacheLog::error("The cache runs without a back store from now on: entries live in memory only");
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

// Judges the open file without changing it. Versions 3 and above are usable, 2 and below or a
// missing version mean rebuild. Errors are split by code: a missing table leads to a rebuild, a
// busy file is only unavailable.
CacheControllerDatabase::VersionReading CacheControllerDatabase::getVersion()
{
    if (!m_db)
        return { VersionReading::rebuild, "it cannot be opened" };
    auto judged = [](int code, const std::exception& failure) -> VersionReading {
        std::string cause = CacheLog::causeOf(failure);
        if (meansDamagedFile(code))
            return { VersionReading::rebuild, "it is damaged or no cache database (" + cause + ")" };
        return { VersionReading::unavailable, cause };
    };
    try {
        auto statement = m_db->createPreparedStatement(readVersion);
        auto row = statement->firstRow<MetadataColumns>();
        std::optional<std::int32_t> version = row ? row->int32(MetadataColumns::version) : std::nullopt;
        if (!version)
            return { VersionReading::rebuild, "it holds no schema version" };
        if (*version <= 2)
            return { VersionReading::rebuild,
                "its schema version " + std::to_string(*version) + " is older than 3" };
        return { VersionReading::usable, {} };
    } catch (const DefaultSQLiteDatabase::Error& error) {
        return judged(error.primaryResultCode(), error);
    } catch (const DefaultSQLiteDatabase::PreparedStatement::Error& error) {
        return judged(error.primaryResultCode(), error);
    } catch (const std::exception& error) {
        // An error without an SQLite code says nothing about the file's content, so the file is
        // kept.
        return { VersionReading::unavailable, error.what() };
    }
}

// Compiles a statement on first use and keeps it under its text until closeConnection(). The
// statement is reset after use returns, so use has to return values of its own and nothing that
// refers to the current row. A nested call with the same text would share the statement.
template<class Use> decltype(auto) CacheControllerDatabase::withStatement(std::string_view text, Use&& use)
{
    auto found = m_statements.find(text);
    if (found == m_statements.end())
        found = m_statements.emplace(text, m_db->createPreparedStatement(text)).first;
    SQLitePreparedStatement& statement = *found->second;
    // Reset at once: a statement left in the middle of its rows would keep a read transaction open.
    struct Reset {
        SQLitePreparedStatement& statement;
        ~Reset()
        {
            try {
                statement.reset();
            } catch (const std::exception&) { }
        }
    } reset { statement };
    return use(statement);
}

void CacheControllerDatabase::reportFailure(std::string_view what, const std::exception& error)
{
    CacheLog::error("The cache database " + m_databasePath->string() + " could not " + std::string(what)
        + ": " + CacheLog::causeOf(error));
    // Remembering a full disk here lets the next prepareWrite() or recoverSpace() try to empty the
    // log, even though this write has failed.
    auto code = primaryResultCodeOf(error);
    if (code && meansOutOfSpace(*code))
        m_logToShrink = true;
}

// Returns true only if the log was emptied, which is when running the write again makes sense.
bool CacheControllerDatabase::recoverSpaceAfter(const std::exception& error, bool useSpareRoom)
{
    auto code = primaryResultCodeOf(error);
    if (!code || !meansOutOfSpace(*code))
        return false;
    m_logToShrink = true;
    // The spare file goes first because copying the log into the database may need blocks the full
    // disk no longer has.
    if (useSpareRoom)
        releaseSpareRoom();
    return shrinkLog();
}

std::filesystem::path CacheControllerDatabase::spareRoomPath() const
{
    return *m_cachesDirectory / ("." + m_dbFileName + ".spare");
}

void CacheControllerDatabase::makeSpareRoom()
{
    // Written, not merely reserved: the blocks are the disk's own then, whatever the file system.
    std::filesystem::path path = spareRoomPath();
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    static const std::vector<char> zeros(spareRoomSize, '\0');
    // Written from offset 0 without truncating, so a spare file from an earlier run is simply
    // overwritten. A short write counts as a failure, and the partial file is deleted so that it
    // does not hold the last free blocks.
    bool made = ::pwrite(descriptor, zeros.data(), zeros.size(), 0) == static_cast<ssize_t>(zeros.size());
    ::close(descriptor);
    if (!made)
        ::unlink(path.c_str());
    m_spareRoomMissing = !made;
}

// Only removals may use this room, through Retry::withSpareRoom; if stores could take it, it would
// be gone when a removal needs it.
void CacheControllerDatabase::releaseSpareRoom()
{
    if (m_spareRoomMissing)
        return;
    // Set before the deletion, so the room is given up once and stays out of use until
    // prepareWrite() makes it anew.
    m_spareRoomMissing = true;
    if (::unlink(spareRoomPath().c_str()) == 0)
        CacheLog::error("The cache database " + m_databasePath->string()
            + " gave up its spare room on the full disk, so that a removal can land");
}

// Acts only after a write failed for want of space. False means either that there was nothing to
// do or that the log could not be emptied.
bool CacheControllerDatabase::shrinkLog()
{
    if (!m_logToShrink || !m_db)
        return false;
    return truncateLog();
}

// Empties the log without asking whether a write failed. It catches SQLite's errors itself, so it
// can follow a successful write without turning it into a failure.
bool CacheControllerDatabase::truncateLog()
{
    if (!m_db)
        return false;
    if (m_options.journalMode != JournalMode::wal) {
        // There is no write-ahead log in this mode, so the request to shrink it is dropped.
        m_logToShrink = false;
        return false;
    }
    try {
        // (busy, log frames, checkpointed frames): busy 0 means the log was copied in and emptied.
        bool done = withStatement(truncateWriteAheadLog, [](SQLitePreparedStatement& statement) {
            auto row = statement.firstRow<MetadataColumns>();
            if (!row)
                return false;
            auto busy = row->values().find("busy");
            return busy != row->values().end() && busy->second.asInt32() == 0;
        });
        // A row of (0, 0, 0) clears the request. With (1, 120, 80) another connection was in the
        // way and a pending request stays, so the next write tries again.
        if (done)
            m_logToShrink = false;
        return done;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs after each successful write in attempt(), before the log can fill the disk. A small log
// costs one stat() call.
void CacheControllerDatabase::keepLogWithinRoom()
{
    if (!m_db || m_options.journalMode != JournalMode::wal)
        return;
    std::filesystem::path log = *m_databasePath;
    log += "-wal";
    struct stat status { };
    if (::stat(log.c_str(), &status) != 0 || status.st_size < minimumLogToWatch)
        return;
    struct statvfs disk { };
    if (::statvfs(m_cachesDirectory->c_str(), &disk) != 0)
        return;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Widening before the
    // multiplication keeps the product from overflowing where the fields are 32 bits wide.
    auto room = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    // The log is emptied once it exceeds half of the free space. With 70 MB free a log of 40 MB is
    // emptied, as 80 > 70; with 100 MB free it stays.
    if (static_cast<std::uint64_t>(status.st_size) * 2 > room)
        truncateLog();
}

// Stores, timestamp updates and removals call this under m_lock before attempt(). The file is
// checked first, because the later steps work on its connection.
void CacheControllerDatabase::prepareWrite()
{
    reopenIfReplaced();
    // The spare room given up on a full disk comes back once the disk has room to spare.
    if (m_db && m_spareRoomMissing) {
        // Asking for four times the size leaves about three times the size free after the spare
        // file is written, so that making it does not fill the disk again.
        struct statvfs disk { };
        if (::statvfs(m_cachesDirectory->c_str(), &disk) == 0
            && static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >= 4 * spareRoomSize)
            makeSpareRoom();
    }
    // A log that grew while the disk was full is emptied first, now that there may be room.
    shrinkLog();
}

// Empties the log only if an earlier write ran out of space, whereas emptyLog() tries it in any
// case.
void CacheControllerDatabase::recoverSpace()
{
    std::lock_guard lock(m_lock);
    shrinkLog();
}

void CacheControllerDatabase::emptyLog()
{
    std::lock_guard lock(m_lock);
    truncateLog();
}

// Values are bound without an index, so bindings has to list them in the order of the question
// marks in text.
void CacheControllerDatabase::run(std::string_view text, const std::vector<SQLiteValue>& bindings)
{
    withStatement(text, [&](SQLitePreparedStatement& statement) {
        for (const auto& value : bindings)
            statement.bind(value);
        statement.execute();
    });
}

// Has to follow the change under the same hold of m_lock, as another write in between would
// replace the count. The single column is taken by position, so its name does not matter.
bool CacheControllerDatabase::rowsWereChanged()
{
    return withStatement(rowsChangedByLastStatement, [](SQLitePreparedStatement& statement) {
        auto row = statement.firstRow<MetadataColumns>();
        return row && !row->values().empty() && row->values().begin()->second.asInt32() == 1;
    });
}

// Rows without a readable id are skipped, since nothing could address them. A row without a group
// is kept, with an empty group.
std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::keysOf(
    std::string_view text, const std::vector<SQLiteValue>& bindings)
{
    return withStatement(text, [&](SQLitePreparedStatement& statement) {
        for (const auto& value : bindings)
            statement.bind(value);
        std::vector<CacheItemKey> keys;
        for (auto& row : statement.allRows<CacheItemColumns>()) {
            auto key = row.string(CacheItemColumns::id);
            if (!key)
                continue;
            keys.push_back({ std::move(*key), row.string(CacheItemColumns::group) });
        }
        return keys;
    });
}

// If the value cannot be encoded nothing is written, and a row already stored under the key stays.
// Whether the store worked is not passed on.
void CacheControllerDatabase::set(const Cacheable& value, std::string_view key)
{
    if (auto data = value.encoded())
        insert(value, *data, key);
}

// True means the row was written. The configuration, dates and bindings are gathered before the
// lock is taken, so m_lock covers only the work on the database.
bool CacheControllerDatabase::insert(
    const Cacheable& value, const Foundation::Data& data, std::string_view key)
{
    auto configuration = value.cacheConfiguration();
    if (!configuration)
        return false;
    // Values that are not a CacheItem are stored as type 0, which keeps them out of the list of
    // file-backed rows, since that asks for cacheType >= 1.
    std::int32_t type = 0;
    if (const auto* item = dynamic_cast<const CacheItem*>(&value))
        type = static_cast<std::int32_t>(Swift::rawValue(item->cacheType()));
    const auto& group = configuration->groupName();
    // Ages lose their fraction here: 1.9 seconds is stored as 1, and 0.5 as 0, which the expiry
    // queries read as no expiry. An infinite age becomes 2147483647.
    std::vector<SQLiteValue> bindings { text(key), SQLiteValue::int32(type),
        group ? text(*group) : SQLiteValue::null(), flag(configuration->rollingExpiration()),
        flag(configuration->autoExpiration()), SQLiteValue::data(data),
        SQLiteValue::int32(clampedSeconds(value.creationDate().timeIntervalSince1970())),
        SQLiteValue::int32(clampedSeconds(configuration->maximumAge())) };

    std::lock_guard lock(m_lock);
    prepareWrite();
    return attempt("store an entry", Retry::yes, false, [&] {
        run(insertOrReplace, bindings);
        return true;
    });
}

// A missing row, a failed read and a closed database all give no data, which a caller can treat as
// a miss. If the read finds damage the file is rebuilt, but the read is not repeated, as the new
// file is empty.
std::optional<Foundation::Data> CacheControllerDatabase::getData(std::string_view key)
{
    std::lock_guard lock(m_lock);
    return attempt({}, Retry::no, std::optional<Foundation::Data>(), [&] {
        return withStatement(
            selectData, [&](SQLitePreparedStatement& statement) -> std::optional<Foundation::Data> {
                statement.bind(text(key));
                auto row = statement.firstRow<CacheItemColumns>();
                return row ? std::move(*row).data(CacheItemColumns::data) : std::nullopt;
            });
    });
}

std::optional<CacheItemType> CacheControllerDatabase::getCacheType(std::string_view key)
{
    std::lock_guard lock(m_lock);
    auto raw = attempt({}, Retry::no, std::optional<std::int32_t>(), [&] {
        return withStatement(
            selectCacheType, [&](SQLitePreparedStatement& statement) -> std::optional<std::int32_t> {
                statement.bind(text(key));
                auto row = statement.firstRow<CacheItemColumns>();
                return row ? row->int32(CacheItemColumns::type) : std::nullopt;
            });
    });
    return raw ? Swift::fromRaw<CacheItemType>(*raw) : std::nullopt;
}

// No name can mean no such row, a row without a group or a failed read; the result does not tell
// them apart.
std::optional<std::string> CacheControllerDatabase::getGroupName(std::string_view key)
{
    std::lock_guard lock(m_lock);
    return attempt({}, Retry::no, std::optional<std::string>(), [&] {
        return withStatement(
            selectGroupName, [&](SQLitePreparedStatement& statement) -> std::optional<std::string> {
                statement.bind(text(key));
                auto row = statement.firstRow<CacheItemColumns>();
                return row ? row->string(CacheItemColumns::group) : std::nullopt;
            });
    });
}

void CacheControllerDatabase::updateTimestamp(const Cacheable& value, std::string_view key)
{
    updateTimestamp(value.creationDate(), key);
}

// Moves the expiry along: a row of age 60 that expired after 1060 expires after 1110 once its
// timestamp is 1050. A key without a row changes nothing and is no error.
void CacheControllerDatabase::updateTimestamp(Foundation::Date creationDate, std::string_view key)
{
    auto timestamp = SQLiteValue::int32(clampedSeconds(creationDate.timeIntervalSince1970()));
    std::lock_guard lock(m_lock);
    prepareWrite();
    // A row that was lost with a damaged file has no timestamp to update.
    attempt("update an entry's timestamp", Retry::yes, false, [&] {
        run(updateTimestampOfRow, { timestamp, text(key) });
        return true;
    });
}

// True means the DELETE ran, whether or not the key had a row. False means the row may still be in
// the file.
bool CacheControllerDatabase::removeCacheItem(std::string_view key)
{
    std::lock_guard lock(m_lock);
    prepareWrite();
    return attempt("remove an entry", Retry::withSpareRoom, false, [&] {
        run(deleteById, { text(key) });
        return true;
    });
}

// Without a group each row goes; a group that is set but empty removes only the rows stored under
// the empty name.
bool CacheControllerDatabase::removeAllCacheItems(const std::optional<std::string>& group)
{
    // Three states: no value if the statement failed, false if it ran and matched nothing, true if
    // rows went. The method returns true for the last two, and only the last leads to a
    // compaction.
    std::optional<bool> deleted;
    {
        // The inner block releases m_lock before vacuum(), which takes it itself.
        std::lock_guard lock(m_lock);
        prepareWrite();
        deleted = attempt(group ? "remove the entries of a group" : "remove every entry",
            Retry::withSpareRoom, std::optional<bool>(), [&]() -> std::optional<bool> {
                if (group)
                    run(deleteByGroup, { text(*group) });
                else
                    run(deleteAll, {});
                return rowsWereChanged();
            });
    }
    // Compacting rewrites the whole file: only worth it when rows went.
    if (deleted.value_or(false))
        vacuum();
    return deleted.has_value();
}

// Lists expired rows of one type without deleting them, including those not marked for automatic
// expiry. A failed read looks like an empty list.
std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::getExpiredCacheItems(
    CacheItemType type)
{
    std::lock_guard lock(m_lock);
    return attempt({}, Retry::no, std::vector<CacheItemKey>(), [&] {
        return keysOf(selectExpiredOfType,
            { SQLiteValue::int32(static_cast<std::int32_t>(Swift::rawValue(type))),
                SQLiteValue::int32(now()) });
    });
}

std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::getAutoExpiringExpiredCacheItems(
    CacheItemType type)
{
    std::lock_guard lock(m_lock);
    return attempt({}, Retry::no, std::vector<CacheItemKey>(), [&] {
        return keysOf(selectAutoExpiringExpiredOfType,
            { SQLiteValue::int32(static_cast<std::int32_t>(Swift::rawValue(type))), SQLiteValue::int32(now()),
                SQLiteValue::int32(1) });
    });
}

// Deletes expired rows of each type, but only those with autoExpiration 1. The others stay until
// they are removed by key or group or all together.
void CacheControllerDatabase::removeExpiredCacheItems()
{
    bool deleted = false;
    {
        std::lock_guard lock(m_lock);
        prepareWrite();
        deleted = attempt("remove expired entries", Retry::withSpareRoom, false, [&] {
            run(deleteExpiredWithAutoExpiration, { SQLiteValue::int32(now()), SQLiteValue::int32(1) });
            return rowsWereChanged();
        });
    }
    if (deleted)
        vacuum();
}

// Turns a failed read into an empty list. fileCacheItemsOldestFirst() keeps the two apart for
// callers that must not take a failure for an empty cache.
std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::getFileCacheItemsOldestFirst()
{
    return fileCacheItemsOldestFirst().value_or(std::vector<CacheItemKey> {});
}

std::optional<std::vector<CacheControllerDatabase::CacheItemKey>>
CacheControllerDatabase::fileCacheItemsOldestFirst()
{
    std::lock_guard lock(m_lock);
    using Keys = std::optional<std::vector<CacheItemKey>>;
    // After a rebuild the list is that of the new file, read again.
    return attempt({}, Retry::yes, Keys(), [&]() -> Keys { return keysOf(selectFileBackedOldestFirst, {}); });
}

// No value means the read failed, while an empty list means the group has no rows.
std::optional<std::vector<CacheControllerDatabase::CacheItemKey>> CacheControllerDatabase::cacheItems(
    std::string_view group)
{
    std::lock_guard lock(m_lock);
    using Keys = std::optional<std::vector<CacheItemKey>>;
    return attempt({}, Retry::no, Keys(), [&]() -> Keys { return keysOf(selectByGroup, { text(group) }); });
}

std::optional<std::vector<CacheControllerDatabase::CacheItemKey>> CacheControllerDatabase::allCacheItems()
{
    std::lock_guard lock(m_lock);
    using Keys = std::optional<std::vector<CacheItemKey>>;
    return attempt({}, Retry::no, Keys(), [&]() -> Keys { return keysOf(selectAll, {}); });
}

// Takes no lock: it relies on the atomic open flag and on the path, which is set only in the
// constructor. With 4096 bytes in the database and 8192 in the log the result is 12288; a missing
// log counts as 0.
std::uint64_t CacheControllerDatabase::getDatabaseSize() const
{
    if (!isOpen() || !m_databasePath)
        return 0;
    std::error_code error;
    auto size = std::filesystem::file_size(*m_databasePath, error);
    if (error)
        return 0;
    // Under write-ahead logging the latest writes live in the log until a checkpoint copies them in.
    std::filesystem::path log = *m_databasePath;
    log += "-wal";
    auto logSize = std::filesystem::file_size(log, error);
    return static_cast<std::uint64_t>(size) + (error ? 0 : static_cast<std::uint64_t>(logSize));
}

// Takes m_lock, so callers have to release it first. A failure is logged and not retried, because
// the rows are already deleted and only the file stays larger.
void CacheControllerDatabase::vacuum()
{
    std::lock_guard lock(m_lock);
    attempt("compact the file", Retry::no, false, [&] {
        run(vacuumDatabase, {});
        // The compacted pages sit in the log: copy them in and empty it, so the space leaves the disk.
        if (m_options.journalMode == JournalMode::wal)
            withStatement(truncateWriteAheadLog,
                [](SQLitePreparedStatement& statement) { statement.firstRow<MetadataColumns>(); });
        return true;
    });
}

} // namespace QVFrameworkCoreLogic
