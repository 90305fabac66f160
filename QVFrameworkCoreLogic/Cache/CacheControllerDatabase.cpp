#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"

#include "Platform/Foundation/StoredFile.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace QVFrameworkCoreLogic {

namespace {

// The statements, character for character as every build has written them (clang-format would
// split them).
// clang-format off
// The schema. Files written here carry version 3.
constexpr std::string_view createMetadataTable = "    CREATE TABLE db_metadata (\n        id VARCHAR(4) PRIMARY KEY,\n        version INTEGER\n    );";
constexpr std::string_view createCacheTable = "    CREATE TABLE cache (\n        id VARCHAR(200) PRIMARY KEY,\n        groupName VARCHAR(200),\n        cacheType INTEGER,\n        rollingExpiration INTEGER,\n        autoExpiration INTEGER,\n        data BLOB,\n        timestamp INTEGER,\n        maximum_age INTEGER\n    );";
constexpr std::string_view readVersion = "    SELECT\n        version\n    FROM\n        db_metadata\n    LIMIT 1;";
constexpr std::string_view insertVersion = "    INSERT INTO db_metadata (\n        version\n    ) VALUES (\n        ?\n    );";

constexpr std::string_view insertOrReplace = "    INSERT OR REPLACE INTO cache\n        (id, cacheType, groupName, rollingExpiration, autoExpiration, data, timestamp, maximum_age)\n    VALUES\n        (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr std::string_view selectData = "    SELECT\n        data\n    FROM\n        cache\n    WHERE\n        id = ?;";
constexpr std::string_view selectCacheType = "    SELECT\n        cacheType\n    FROM\n        cache\n    WHERE\n        id = ?\n    LIMIT 1";
constexpr std::string_view selectGroupName = "    SELECT\n        groupName\n    FROM\n        cache\n    WHERE\n        id = ?\n    LIMIT 1";
constexpr std::string_view updateTimestampOfRow = "    UPDATE\n        cache\n    SET\n        timestamp = ?\n    WHERE\n        id = ?;";
constexpr std::string_view deleteById = "    DELETE FROM\n        cache\n    WHERE\n        id = ?;";
constexpr std::string_view deleteByGroup = "    DELETE FROM\n        cache\n    WHERE\n        groupName = ?;";
constexpr std::string_view deleteAll = "DELETE FROM cache;";
constexpr std::string_view selectExpiredOfType = "    SELECT\n        *\n    FROM\n        cache\n    WHERE\n        cacheType = ?\n    AND\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?;";
constexpr std::string_view deleteExpiredWithAutoExpiration = "    DELETE FROM\n        cache\n    WHERE\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?\n    AND\n        autoExpiration = ?;";
constexpr std::string_view vacuumDatabase = "VACUUM;";
constexpr std::string_view rowsChangedByLastStatement = "SELECT changes() > 0;";
constexpr std::string_view truncateWriteAheadLog = "PRAGMA wal_checkpoint(TRUNCATE);";
// Written in the same layout: the payload rows for trimming, and the rows of one group.
constexpr std::string_view selectFileBackedOldestFirst = "    SELECT\n        id, groupName\n    FROM\n        cache\n    WHERE\n        cacheType >= 1\n    ORDER BY\n        timestamp ASC;";
constexpr std::string_view selectAutoExpiringExpiredOfType = "    SELECT\n        *\n    FROM\n        cache\n    WHERE\n        cacheType = ?\n    AND\n        maximum_age > 0\n    AND\n        timestamp + maximum_age < ?\n    AND\n        autoExpiration = ?;";
constexpr std::string_view selectByGroup = "    SELECT\n        id, groupName\n    FROM\n        cache\n    WHERE\n        groupName = ?;";
// clang-format on

constexpr std::string_view setRollbackJournal = "PRAGMA journal_mode = DELETE;";
constexpr std::string_view setWriteAheadLog = "PRAGMA journal_mode = WAL;";
constexpr std::string_view setNormalSync = "PRAGMA synchronous = NORMAL;";

// The files SQLite keeps beside a database: the rollback journal, the write-ahead log and its index.
constexpr std::string_view companionSuffixes[] = { "-journal", "-wal", "-shm" };

SQLiteValue text(std::string_view value)
{
    return SQLiteValue::string(std::string(value));
}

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
    return primaryResultCode == SQLITE_CORRUPT || primaryResultCode == SQLITE_NOTADB;
}

std::optional<int> primaryResultCodeOf(const std::exception& error)
{
    if (const auto* statement = dynamic_cast<const DefaultSQLiteDatabase::PreparedStatement::Error*>(&error))
        return statement->primaryResultCode();
    if (const auto* database = dynamic_cast<const DefaultSQLiteDatabase::Error*>(&error))
        return database->primaryResultCode();
    return std::nullopt;
}

// Made by us before SQLite opens it, so that it is 0600 whatever the umask: SQLite gives its journal,
// log and index files the database file's mode. Files of earlier builds are narrowed.
void preparePrivateFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat status { };
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0)
            ::fchmod(fd, status.st_mode & 0600);
        ::close(fd);
    }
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

struct CacheControllerDatabase::VersionReading {
    enum Outcome { usable, rebuild, unavailable };
    Outcome outcome;
};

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

std::int32_t CacheControllerDatabase::now()
{
    return clampedSeconds(CacheClock::now().timeIntervalSince1970());
}

std::unique_ptr<SQLiteDatabase> CacheControllerDatabase::openConnection(const std::filesystem::path& path)
{
    preparePrivateFile(path);
    std::unique_ptr<SQLiteDatabase> connection;
    try {
        connection = std::make_unique<DefaultSQLiteDatabase>(path);
    } catch (const std::exception&) {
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

void CacheControllerDatabase::closeConnection()
{
    m_statements.clear();
    m_db.reset();
    m_identity.reset();
    m_isOpen.store(false, std::memory_order_release);
}

std::optional<CacheControllerDatabase::FileIdentity> CacheControllerDatabase::identityOf(
    const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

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
    m_opened = true;
    if (!m_databasePath || !CachesDirectory::createIfNeeded(*m_cachesDirectory))
        return;

    // Processes starting together make or rebuild the file one at a time.
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    std::error_code error;
    bool exists = std::filesystem::exists(*m_databasePath, error);
    if (error)
        return;
    if (exists) {
        m_db = openConnection(*m_databasePath);
        // A file that cannot be opened is left as it is; this run has no back store.
        if (!m_db)
            return;
        m_identity = identityOf(*m_databasePath);
    } else {
        createDatabase(false);
    }

    // No connection reads as version 1: a creation that failed above is tried once more.
    switch (getVersion().outcome) {
    case VersionReading::usable:
        break;
    case VersionReading::rebuild:
        createDatabase(exists);
        break;
    case VersionReading::unavailable:
        closeConnection();
        break;
    }
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

void CacheControllerDatabase::createDatabase(bool replacing)
{
    // Closed first, so that no statement or connection of the old file survives its removal.
    closeConnection();
    const std::filesystem::path& path = *m_databasePath;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        return;
    for (std::string_view suffix : companionSuffixes) {
        std::filesystem::path companion = path;
        companion += suffix;
        std::filesystem::remove(companion, error);
        if (error)
            return;
    }

    auto connection = openConnection(path);
    if (!connection)
        return;
    try {
        connection->createPreparedStatement(createMetadataTable)->execute().finalize();
        connection->createPreparedStatement(createCacheTable)->execute().finalize();
        connection->createPreparedStatement(insertVersion, { SQLiteValue::int32(dbVersion()) })
            ->execute()
            .finalize();
    } catch (const std::exception&) {
        return;
    }
    m_db = std::move(connection);
    m_identity = identityOf(path);
    if (replacing && m_onRebuild)
        m_onRebuild();
}

template<class Result, class Body>
Result CacheControllerDatabase::attempt(bool retry, Result fallback, Body&& body)
{
    if (!m_db)
        return fallback;
    try {
        return body();
    } catch (const std::exception& error) {
        if (!rebuildIfDamaged(error) || !retry || !m_db)
            return fallback;
    }
    try {
        return body();
    } catch (const std::exception&) {
        return fallback;
    }
}

bool CacheControllerDatabase::rebuildIfDamaged(const std::exception& error)
{
    auto code = primaryResultCodeOf(error);
    if (!code || !meansDamageFoundLater(*code))
        return false;
    rebuild();
    return true;
}

void CacheControllerDatabase::rebuild()
{
    // One process at a time, so that no process removes a file another has just made.
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    auto current = identityOf(*m_databasePath);
    if (current && current != m_identity) {
        // Another process rebuilt it already: that file is the one to use.
        closeConnection();
        m_db = openConnection(*m_databasePath);
        m_identity = identityOf(*m_databasePath);
        if (!m_db || getVersion().outcome != VersionReading::usable)
            createDatabase(true);
    } else {
        createDatabase(true);
    }
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

void CacheControllerDatabase::reopenIfReplaced()
{
    if (!m_db || identityOf(*m_databasePath) == m_identity)
        return;
    auto fileLock = Foundation::StoredFile::Lock::acquire(*m_databasePath);
    auto current = identityOf(*m_databasePath);
    if (current == m_identity)
        return;
    closeConnection();
    if (current) {
        m_db = openConnection(*m_databasePath);
        m_identity = identityOf(*m_databasePath);
        if (m_db && getVersion().outcome == VersionReading::usable) {
            m_isOpen.store(true, std::memory_order_release);
            return;
        }
    }
    // Removed, or replaced by something that is no cache database: a new one (the payload files of
    // the rows that went with it are orphans).
    createDatabase(true);
    m_isOpen.store(m_db != nullptr, std::memory_order_release);
}

CacheControllerDatabase::VersionReading CacheControllerDatabase::getVersion()
{
    if (!m_db)
        return { VersionReading::rebuild };
    try {
        auto statement = m_db->createPreparedStatement(readVersion);
        auto row = statement->firstRow<MetadataColumns>();
        std::optional<std::int32_t> version = row ? row->int32(MetadataColumns::version) : std::nullopt;
        if (!version || *version <= 2)
            return { VersionReading::rebuild };
        return { VersionReading::usable };
    } catch (const DefaultSQLiteDatabase::Error& error) {
        return { meansDamagedFile(error.primaryResultCode()) ? VersionReading::rebuild
                                                             : VersionReading::unavailable };
    } catch (const DefaultSQLiteDatabase::PreparedStatement::Error& error) {
        return { meansDamagedFile(error.primaryResultCode()) ? VersionReading::rebuild
                                                             : VersionReading::unavailable };
    } catch (const std::exception&) {
        return { VersionReading::unavailable };
    }
}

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

void CacheControllerDatabase::run(std::string_view text, const std::vector<SQLiteValue>& bindings)
{
    withStatement(text, [&](SQLitePreparedStatement& statement) {
        for (const auto& value : bindings)
            statement.bind(value);
        statement.execute();
    });
}

bool CacheControllerDatabase::rowsWereChanged()
{
    return withStatement(rowsChangedByLastStatement, [](SQLitePreparedStatement& statement) {
        auto row = statement.firstRow<MetadataColumns>();
        return row && !row->values().empty() && row->values().begin()->second.asInt32() == 1;
    });
}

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

void CacheControllerDatabase::set(const Cacheable& value, std::string_view key)
{
    if (auto data = value.encoded())
        insert(value, *data, key);
}

bool CacheControllerDatabase::insert(
    const Cacheable& value, const Foundation::Data& data, std::string_view key)
{
    auto configuration = value.cacheConfiguration();
    if (!configuration)
        return false;
    std::int32_t type = 0;
    if (const auto* item = dynamic_cast<const CacheItem*>(&value))
        type = static_cast<std::int32_t>(Swift::rawValue(item->cacheType()));
    const auto& group = configuration->groupName();
    std::vector<SQLiteValue> bindings { text(key), SQLiteValue::int32(type),
        group ? text(*group) : SQLiteValue::null(), flag(configuration->rollingExpiration()),
        flag(configuration->autoExpiration()), SQLiteValue::data(data),
        SQLiteValue::int32(clampedSeconds(value.creationDate().timeIntervalSince1970())),
        SQLiteValue::int32(clampedSeconds(configuration->maximumAge())) };

    std::lock_guard lock(m_lock);
    reopenIfReplaced();
    return attempt(true, false, [&] {
        run(insertOrReplace, bindings);
        return true;
    });
}

std::optional<Foundation::Data> CacheControllerDatabase::getData(std::string_view key)
{
    std::lock_guard lock(m_lock);
    return attempt(false, std::optional<Foundation::Data>(), [&] {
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
    auto raw = attempt(false, std::optional<std::int32_t>(), [&] {
        return withStatement(
            selectCacheType, [&](SQLitePreparedStatement& statement) -> std::optional<std::int32_t> {
                statement.bind(text(key));
                auto row = statement.firstRow<CacheItemColumns>();
                return row ? row->int32(CacheItemColumns::type) : std::nullopt;
            });
    });
    return raw ? Swift::fromRaw<CacheItemType>(*raw) : std::nullopt;
}

std::optional<std::string> CacheControllerDatabase::getGroupName(std::string_view key)
{
    std::lock_guard lock(m_lock);
    return attempt(false, std::optional<std::string>(), [&] {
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

void CacheControllerDatabase::updateTimestamp(Foundation::Date creationDate, std::string_view key)
{
    auto timestamp = SQLiteValue::int32(clampedSeconds(creationDate.timeIntervalSince1970()));
    std::lock_guard lock(m_lock);
    reopenIfReplaced();
    // A row that was lost with a damaged file has no timestamp to update.
    attempt(false, false, [&] {
        run(updateTimestampOfRow, { timestamp, text(key) });
        return true;
    });
}

void CacheControllerDatabase::removeCacheItem(std::string_view key)
{
    std::lock_guard lock(m_lock);
    reopenIfReplaced();
    attempt(false, false, [&] {
        run(deleteById, { text(key) });
        return true;
    });
}

void CacheControllerDatabase::removeAllCacheItems(const std::optional<std::string>& group)
{
    bool deleted = false;
    {
        std::lock_guard lock(m_lock);
        reopenIfReplaced();
        deleted = attempt(false, false, [&] {
            if (group)
                run(deleteByGroup, { text(*group) });
            else
                run(deleteAll, {});
            return rowsWereChanged();
        });
    }
    // Compacting rewrites the whole file: only worth it when rows went.
    if (deleted)
        vacuum();
}

std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::getExpiredCacheItems(
    CacheItemType type)
{
    std::lock_guard lock(m_lock);
    return attempt(false, std::vector<CacheItemKey>(), [&] {
        return keysOf(selectExpiredOfType,
            { SQLiteValue::int32(static_cast<std::int32_t>(Swift::rawValue(type))),
                SQLiteValue::int32(now()) });
    });
}

std::vector<CacheControllerDatabase::CacheItemKey> CacheControllerDatabase::getAutoExpiringExpiredCacheItems(
    CacheItemType type)
{
    std::lock_guard lock(m_lock);
    return attempt(false, std::vector<CacheItemKey>(), [&] {
        return keysOf(selectAutoExpiringExpiredOfType,
            { SQLiteValue::int32(static_cast<std::int32_t>(Swift::rawValue(type))), SQLiteValue::int32(now()),
                SQLiteValue::int32(1) });
    });
}

void CacheControllerDatabase::removeExpiredCacheItems()
{
    bool deleted = false;
    {
        std::lock_guard lock(m_lock);
        reopenIfReplaced();
        deleted = attempt(false, false, [&] {
            run(deleteExpiredWithAutoExpiration, { SQLiteValue::int32(now()), SQLiteValue::int32(1) });
            return rowsWereChanged();
        });
    }
    if (deleted)
        vacuum();
}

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
    return attempt(true, Keys(), [&]() -> Keys { return keysOf(selectFileBackedOldestFirst, {}); });
}

std::optional<std::vector<CacheControllerDatabase::CacheItemKey>> CacheControllerDatabase::cacheItems(
    std::string_view group)
{
    std::lock_guard lock(m_lock);
    using Keys = std::optional<std::vector<CacheItemKey>>;
    return attempt(false, Keys(), [&]() -> Keys { return keysOf(selectByGroup, { text(group) }); });
}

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

void CacheControllerDatabase::vacuum()
{
    std::lock_guard lock(m_lock);
    attempt(false, false, [&] {
        run(vacuumDatabase, {});
        // The compacted pages sit in the log: copy them in and empty it, so the space leaves the disk.
        if (m_options.journalMode == JournalMode::wal)
            withStatement(truncateWriteAheadLog,
                [](SQLitePreparedStatement& statement) { statement.firstRow<MetadataColumns>(); });
        return true;
    });
}

} // namespace QVFrameworkCoreLogic
