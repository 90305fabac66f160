#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemType.h"
#include "QVFrameworkCoreLogic/Cache/CacheStaleRecord.h"
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteColumn.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteDatabase.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QVFrameworkCoreLogic {

// How the cache's database file journals its writes. `rollback` is SQLite's default (a rollback
// journal deleted after each transaction, full sync); `wal` is write-ahead logging with
// synchronous=NORMAL.
enum class CacheDatabaseJournalMode { rollback, wal };

struct CacheDatabaseOptions {
    // The one place the cache's journal mode is chosen. Write-ahead logging: a lone write costs a
    // tenth of what the rollback journal with full sync costs, reads are cheaper too, and a process
    // killed in the middle of a write leaves every committed row readable. A file made in rollback
    // mode is switched on open, its rows kept (figures in QVFrameworkCoreLogic/Cache/README.md).
    static constexpr CacheDatabaseJournalMode defaultJournalMode = CacheDatabaseJournalMode::wal;

    CacheDatabaseJournalMode journalMode = defaultJournalMode;
    // How long a statement waits for another connection's lock before it gives up.
    std::chrono::milliseconds busyTimeout { 2000 };
};

// The cache's back store: one SQLite file in the user's cache directory with one row per key (table
// `cache`) and the schema version (table `db_metadata`, version 3). Files of an older or unreadable
// schema are rebuilt empty at start-up, and a file found damaged later (a statement's result says
// the file is corrupt or no database) is rebuilt at once, the write that found it tried again on the
// new file. A path where something other than a regular file stands is left alone: the cache then
// runs without a back store. No operation throws: a failed write changes nothing (removals and wipes
// say whether they were done), a failed read gives nothing. Every rebuild, every failed write and
// every start without a back store is logged at error level with its cause (CacheLog), never with a
// key or a value. Safe from any thread: one lock serialises all statement work; values are encoded and
// decoded outside it. The file and its journals are 0600 whatever the umask.
//
// Several processes may share the file: a rebuild takes the file's lock (".<dbFileName>.lock"), and a
// process whose file was rebuilt or removed by another opens the new one before its next write.
//
// What the file did not take outlives the process: the cache records each key whose removal or
// replacement left an older row (recordNotTaken) in ".<dbFileName>.stale" beside it (CacheStaleRecord:
// made at open, written in place, so a full disk still takes it), and the next open gives those keys
// as keysLeftStale, so that no older row of theirs is read back before it is removed.
//
// Statements are compiled once per connection and reset between uses.
class CacheControllerDatabase {
public:
    using JournalMode = CacheDatabaseJournalMode;
    using Options = CacheDatabaseOptions;
    static constexpr JournalMode defaultJournalMode = CacheDatabaseOptions::defaultJournalMode;

    // A row's key and group, as the expiry and trimming lists give them.
    struct CacheItemKey {
        std::string key;
        std::optional<std::string> groupName;
        bool operator==(const CacheItemKey&) const = default;
    };

    // The columns of `cache` that operations read.
    class CacheItemColumns : public SQLiteStringColumn<CacheItemColumns> {
    public:
        static const CacheItemColumns id;
        static const CacheItemColumns type;
        static const CacheItemColumns group;
        static const CacheItemColumns data;
        static const std::array<CacheItemColumns, 4> allCases;

    private:
        friend class SQLiteStringColumn<CacheItemColumns>;
        constexpr explicit CacheItemColumns(std::string_view rawValue) noexcept
            : SQLiteStringColumn(rawValue)
        { }
    };

    // The columns of `db_metadata`.
    class MetadataColumns : public SQLiteStringColumn<MetadataColumns> {
    public:
        static const MetadataColumns id;
        static const MetadataColumns version;
        static const std::array<MetadataColumns, 2> allCases;

    private:
        friend class SQLiteStringColumn<MetadataColumns>;
        constexpr explicit MetadataColumns(std::string_view rawValue) noexcept
            : SQLiteStringColumn(rawValue)
        { }
    };

    // The database file `dbFileName` inside `cachesDirectory` (by default the user's; none: the cache
    // runs without a back store). Nothing is opened before openDatabase().
    static std::shared_ptr<CacheControllerDatabase> create(std::string dbFileName,
        std::optional<std::filesystem::path> cachesDirectory = defaultCachesDirectory(),
        Options options = {});
    CacheControllerDatabase(
        std::string dbFileName, std::optional<std::filesystem::path> cachesDirectory, Options options = {});
    ~CacheControllerDatabase();
    CacheControllerDatabase(const CacheControllerDatabase&) = delete;
    CacheControllerDatabase& operator=(const CacheControllerDatabase&) = delete;

    static std::optional<std::filesystem::path> defaultCachesDirectory();

    const std::string& dbFileName() const noexcept { return m_dbFileName; }
    std::string_view dbName() const noexcept { return "QVCacheControllerDal_DB"; }
    std::int32_t dbVersion() const noexcept { return 3; }
    const Options& options() const noexcept { return m_options; }
    // None without a cache directory.
    const std::optional<std::filesystem::path>& databasePath() const noexcept { return m_databasePath; }
    // Whether a back store is open (false when opening or rebuilding failed: memory only).
    bool isOpen() const noexcept { return m_isOpen.load(std::memory_order_acquire); }

    // Opens the file, creating it when missing and rebuilding it empty when its schema is older than
    // version 3 or the file is damaged (never when it is only busy or locked: then this run has no
    // back store). Runs once; later calls do nothing.
    void openDatabase();

    // The keys whose rows an earlier controller (of this process or another) could not remove or
    // replace, as the record gave them at open (every row, when it overflowed or a wipe's rows could not
    // be listed); given once. Their rows are stale until removed.
    std::vector<std::string> takeKeysLeftStale();
    // The keys' rows (or every row) may hold what the cache removed or replaced: recorded for the next
    // open. Logged when the record cannot take it.
    void recordNotTaken(const std::vector<std::string>& keys);
    void recordEveryRowNotTaken();
    // The key's row is what the cache last asked for (written again, or removed after all).
    void recordTaken(std::string_view key);
    // Every row left stale at open is gone.
    void recordSettled();

    // Called after a file that held rows was rebuilt empty (at opening, or when a statement found it
    // damaged), with the database's lock held: it may only queue work. The cache's payload files of the
    // lost rows are then orphans.
    void setRebuildHandler(std::function<void()> handler);

    // Encodes the value (Cacheable::encoded, outside the lock) and stores it with insert; stores
    // nothing when it cannot be encoded.
    void set(const Cacheable& value, std::string_view key);
    // The row's keyed form read back as a T (CacheItem, CodableCacheItem<...>), decoded outside the
    // lock; none when there is no row or it does not decode as a T.
    template<class T> std::shared_ptr<T> get(std::string_view key)
    {
        auto data = getData(key);
        if (!data)
            return nullptr;
        try {
            return T::fromEncodedForm(*data);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // Stores the value's encoded form under the key (a whole row; one of the same key is replaced).
    // `data` is what the caller encoded: for a CacheItem its keyed form. False when nothing was
    // stored (no back store, or the statement failed).
    bool insert(const Cacheable& value, const Foundation::Data& data, std::string_view key);
    std::optional<Foundation::Data> getData(std::string_view key);
    std::optional<CacheItemType> getCacheType(std::string_view key);
    std::optional<std::string> getGroupName(std::string_view key);
    // Writes the value's own creation date as the row's timestamp.
    void updateTimestamp(const Cacheable& value, std::string_view key);
    // The same with the date given, for a caller that read it from the value earlier.
    void updateTimestamp(Foundation::Date creationDate, std::string_view key);
    // False when the row could not be deleted (it may still be there).
    bool removeCacheItem(std::string_view key);
    // Without a group, every row; with one, the rows of exactly that group (the empty group too:
    // rows whose group is "" and never the others). Then VACUUM. False when the rows could not be
    // deleted.
    bool removeAllCacheItems(const std::optional<std::string>& group);
    // Rows of the type that are expired at the cache clock's date (a positive maximum age ending
    // before now), whatever their auto-expiration flag.
    std::vector<CacheItemKey> getExpiredCacheItems(CacheItemType type);
    // Only those of them whose auto-expiration flag is set: the rows removeExpiredCacheItems deletes.
    std::vector<CacheItemKey> getAutoExpiringExpiredCacheItems(CacheItemType type);
    // Deletes the expired rows whose auto-expiration flag is set, then VACUUM.
    void removeExpiredCacheItems();
    // Rows of the payload types, oldest timestamp first; empty on any error.
    std::vector<CacheItemKey> getFileCacheItemsOldestFirst();
    // The same, but none when the list could not be read (no back store, or an error), so that a
    // caller can tell an empty list from an unknown one.
    std::optional<std::vector<CacheItemKey>> fileCacheItemsOldestFirst();
    // Rows whose group is exactly `group` ("" included); none when they could not be read.
    std::optional<std::vector<CacheItemKey>> cacheItems(std::string_view group);
    // Every row; none when they could not be read.
    std::optional<std::vector<CacheItemKey>> allCacheItems();
    // When a write failed for want of space, empties the write-ahead log (copying it in first), so
    // that its space goes back to the disk as soon as there is room for the copy. Writes do it
    // themselves; the cache also calls it before retrying what the disk did not take.
    void recoverSpace();
    // Copies the write-ahead log into the file and empties it (nothing under the rollback journal).
    void emptyLog();
    // The size of the database file and its write-ahead log (no rollback journal); 0 without a back
    // store or when unknown.
    std::uint64_t getDatabaseSize() const;
    void vacuum();

    // Seconds since 1970 as stored in the 32-bit columns: truncated toward zero and clamped to the
    // 32-bit range (NaN counts as 0).
    static std::int32_t clampedSeconds(double seconds) noexcept;

private:
    struct VersionReading;
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    void openDatabaseOnce();
    // With m_lock held, before the file is opened: the record of what it did not take.
    void openStaleRecord();
    // With m_lock held, once the file is usable: what the record names, resolved to the rows' keys.
    void loadStaleRecord();
    void clearStaleRecord();
    // `replacing`: a file that may hold rows is being replaced (the rebuild handler is told).
    void createDatabase(bool replacing);
    VersionReading getVersion();
    std::unique_ptr<SQLiteDatabase> openConnection(const std::filesystem::path& path);
    void closeConnection();
    static std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
    // Whether a statement that failed runs once more (after a rebuild, or once the log was emptied), and
    // whether a write may give up the spare room for it: only removals, which give room back.
    enum class Retry { no, yes, withSpareRoom };
    // Runs `body` with a connection open (m_lock held); a failure that says the file is damaged rebuilds
    // it, and one for want of space empties the log, and then with `retry` the body runs once more.
    // Any other failure gives `fallback`. A write names what it does (`what`, "remove an entry"): its
    // failure is logged; reads pass nothing.
    template<class Result, class Body>
    Result attempt(std::string_view what, Retry retry, Result fallback, Body&& body);
    void reportFailure(std::string_view what, const std::exception& error);
    // After a failure for want of space: whether the log could be emptied (then a retry may succeed),
    // giving up the spare room first when `useSpareRoom`.
    bool recoverSpaceAfter(const std::exception& error, bool useSpareRoom);
    // The spare room (".<dbFileName>.spare", spareRoomSize bytes written at open): on a disk so full that
    // not even the log can be copied in, a removal gives it up and tries again, so that it lands; it is
    // made again before a write once the disk has four times that to spare.
    std::filesystem::path spareRoomPath() const;
    void makeSpareRoom();
    void releaseSpareRoom();
    static constexpr std::size_t spareRoomSize = std::size_t { 64 } * 1024;
    // With m_lock held: empties the log when a write failed for want of space; whether it did.
    bool shrinkLog();
    // With m_lock held: empties the log; whether it did.
    bool truncateLog();
    // With m_lock held, before every write.
    void prepareWrite();
    // With m_lock held, after every write: a log that has grown past half the room left on its disk is
    // copied into the file and emptied while the copy still has room. SQLite's own checkpoint waits for
    // 1000 pages (4 MB), more than a small disk has: the log would fill it, and then no checkpoint, and
    // so no removal, could land.
    void keepLogWithinRoom();
    static constexpr off_t minimumLogToWatch = off_t { 32 } * 1024;
    // After a damaged-file result: rebuilds the file (or opens the one another process rebuilt).
    bool rebuildIfDamaged(const std::exception& error);
    void rebuild();
    // Before a write: the file at the path is still the one open (another process may have rebuilt or
    // removed it); if not, the current one is opened, or a new one made.
    void reopenIfReplaced();
    bool rowsWereChanged();
    // Runs `use` with the connection's cached statement for `text`, compiled on first use and reset
    // after it. The caller holds m_lock and has checked that a connection is open.
    template<class Use> decltype(auto) withStatement(std::string_view text, Use&& use);
    void run(std::string_view text, const std::vector<SQLiteValue>& bindings);
    std::vector<CacheItemKey> keysOf(std::string_view text, const std::vector<SQLiteValue>& bindings);
    static std::int32_t now();

    std::string m_dbFileName;
    Options m_options;
    std::optional<std::filesystem::path> m_cachesDirectory;
    std::optional<std::filesystem::path> m_databasePath;
    std::mutex m_lock;
    std::unique_ptr<SQLiteDatabase> m_db;
    std::unordered_map<std::string_view, std::unique_ptr<SQLitePreparedStatement>> m_statements;
    std::atomic<bool> m_isOpen { false };
    bool m_opened = false;
    std::optional<FileIdentity> m_identity; // of the file open
    bool m_logToShrink = false; // a write failed for want of space since the log was last emptied
    bool m_spareRoomMissing = true; // given up, or never made
    std::function<void()> m_onRebuild;
    // The record of what the file did not take (none when it could not be made), the digests it named
    // at open, and what they gave.
    std::unique_ptr<CacheStaleRecord> m_staleRecord;
    std::mutex m_recordLock;
    std::unordered_set<std::string> m_digestsAtOpen;
    std::vector<std::string> m_keysLeftStale;
    bool m_everyRowLeftStale = false;
    bool m_everyRowRecordedSince = false;
};

inline constexpr CacheControllerDatabase::CacheItemColumns CacheControllerDatabase::CacheItemColumns::id {
    "id"
};
inline constexpr CacheControllerDatabase::CacheItemColumns CacheControllerDatabase::CacheItemColumns::type {
    "cacheType"
};
inline constexpr CacheControllerDatabase::CacheItemColumns CacheControllerDatabase::CacheItemColumns::group {
    "groupName"
};
inline constexpr CacheControllerDatabase::CacheItemColumns CacheControllerDatabase::CacheItemColumns::data {
    "data"
};
inline constexpr std::array<CacheControllerDatabase::CacheItemColumns, 4>
    CacheControllerDatabase::CacheItemColumns::allCases { id, type, group, data };

inline constexpr CacheControllerDatabase::MetadataColumns CacheControllerDatabase::MetadataColumns::id {
    "id"
};
inline constexpr CacheControllerDatabase::MetadataColumns CacheControllerDatabase::MetadataColumns::version {
    "version"
};
inline constexpr std::array<CacheControllerDatabase::MetadataColumns, 2>
    CacheControllerDatabase::MetadataColumns::allCases { id, version };

} // namespace QVFrameworkCoreLogic
