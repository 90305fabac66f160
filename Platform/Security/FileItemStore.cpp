/*
 * Keeps password items in an SQLite table whose values are sealed with a key from a separate file.
 * Construction prepares the folder, opens the item file, loads or makes the key, proves that the
 * key fits what is stored, and only then publishes the connection; a failure on the way leaves a
 * status that the item calls return instead. Those calls share the connection under one mutex,
 * while other processes are kept apart by SQLite's own locks. Identities stay readable so that SQL
 * can match them, and are also bound into the sealed values.
 */
#include "Platform/Security/FileItemStore.h"

#include "Platform/Foundation/Files/FileDescriptor.h"
#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/Security/ItemSeal.h"
#include "Platform/Swift/CHandlesSQLite.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Security {

namespace {

// The accessibility level is not part of the primary key: adding an item again with another level
// is a duplicate, and changing the level cannot collide with another row.
constexpr const char* s_schema = "CREATE TABLE IF NOT EXISTS genp ("
                                 " service TEXT NOT NULL,"
                                 " account TEXT NOT NULL,"
                                 " access_group TEXT NOT NULL,"
                                 " synchronizable INTEGER NOT NULL,"
                                 " accessible INTEGER NOT NULL,"
                                 " data BLOB NOT NULL,"
                                 " PRIMARY KEY (service, account, access_group, synchronizable))";
// The key's check: a known text sealed with the key when the first item file met it, so that a key
// that is not the items' (replaced, or made anew) is told at opening, not first at a read.
constexpr const char* s_metaSchema
    = "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value BLOB NOT NULL)";
constexpr const char* s_keyCheckName = "key-check";
// Serves both as the sealed text and as the data it is bound to. With a changed text, the checks
// already stored would no longer open and their stores would be refused.
constexpr const char* s_keyCheckText = "orvane-keychain-key-check";
// A null ?4 matches every access group, so one query may match several rows. Statements that
// append this clause must leave ?1 to ?4 to bindQuery.
constexpr const char* s_matching
    = " WHERE service = ?1 AND account = ?2 AND synchronizable = ?3 AND (?4 IS NULL OR access_group = ?4)";

using Descriptor = Foundation::FileDescriptor;

// Makes the folder (and missing parents) with mode 0700 and checks that it is a folder of ours.
bool prepareDirectory(const std::filesystem::path& directory)
{
    std::filesystem::path partial;
    for (const auto& component : directory) {
        partial /= component;
        // For /a/b this tries /, /a and /a/b in turn. EEXIST lets folders that are already there
        // pass with their modes unchanged; whether the last one really is a folder is checked
        // below.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status { };
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    // The mask picks the group and other bits: 0755 & 077 is 055, so the mode is narrowed, while
    // 0700 gives 0 and needs no call.
    if ((status.st_mode & 077) != 0 && ::chmod(directory.c_str(), 0700) != 0)
        return false;
    return true;
}

// Opens a regular file of ours, never through a link, narrowing its mode to 0600.
int openOwnedFile(const std::filesystem::path& path, int flags)
{
    // The mode counts only when O_CREAT makes the file. When open fails, its errno is left for the
    // caller, which tells a missing file (ENOENT) from other failures by it.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status { };
    // Checks the open descriptor, not the path, so the file examined is the one that will be used
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || ((status.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        // Set after close, which may change errno. It must not read as ENOENT, or loadOrMakeKey
        // would take a refused key file for a missing one.
        errno = EPERM;
        return -1;
    }
    return fd;
}

// Fills the whole buffer or returns false; a file that ends early is a failure, and the buffer may
// then be partly filled.
bool readExactly(int fd, std::uint8_t* buffer, std::size_t size)
{
    while (size > 0) {
        ssize_t got = ::read(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// A write may take fewer bytes than asked: of 32 bytes the first call may take 20, and the loop
// then sends the other 12. A signal before any byte was written only repeats the call.
bool writeExactly(int fd, const std::uint8_t* buffer, std::size_t size)
{
    while (size > 0) {
        ssize_t put = ::write(fd, buffer, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        buffer += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// What opening the key gave.
struct KeyLoading {
    // Set on success only; without it, status and problem tell why.
    std::optional<ItemSeal::Key> key;
    OSStatus status = errSecSuccess;
    std::string problem;
};

KeyLoading keyFailure(OSStatus status, std::string problem)
{
    return { std::nullopt, status, std::move(problem) };
}

// Accepts a file of exactly the key's size. A shorter or longer one is errSecDecode, because a key
// was there but cannot be used, while a failing fstat is errSecNotAvailable.
KeyLoading readKey(int fd)
{
    struct stat status { };
    ItemSeal::Key key;
    if (::fstat(fd, &status) != 0)
        return keyFailure(errSecNotAvailable, "the key file cannot be examined");
    if (status.st_size != static_cast<off_t>(key.size()) || !readExactly(fd, key.data(), key.size())) {
        // A failed read may have left part of the key in the buffer. explicit_bzero is used
        // because a plain memset before the return could be optimized away.
        explicit_bzero(key.data(), key.size());
        return keyFailure(errSecDecode,
            "the key file holds " + std::to_string(status.st_size) + " bytes, not a key of "
                + std::to_string(key.size()));
    }
    return { key, errSecSuccess, {} };
}

// The folder's key. A new one is made only when `mayMake` (no item was sealed with another): written
// whole to a private temporary file and linked into place, so no process ever reads half a key, and
// two processes making one at once agree on the first. Called with the key's lock held, so a
// temporary key file found here was left by a process that was killed.
KeyLoading loadOrMakeKey(const std::filesystem::path& directory, bool mayMake)
{
    std::filesystem::path keyPath = directory / FileItemStore::keyFileName;
    Foundation::StoredFile::removeAbandonedTemporaryFilesWhileLocked(keyPath);
    // The second turn is for losing the race: link reported EEXIST, so the winner's file should
    // now open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Descriptor existing(openOwnedFile(keyPath, O_RDONLY));
        if (existing.get() >= 0)
            return readKey(existing.get());
        // Only a missing file may lead to a new key. One that is there but was refused must stay
        // as it is.
        if (errno != ENOENT)
            return keyFailure(errSecNotAvailable, "the key file is a link, or not the user's");
        // A new key could not open the values sealed with the old one, so the store is refused
        // rather than given a fresh key.
        if (!mayMake)
            return keyFailure(errSecDecode, "the key file is missing beside items sealed with it");

        auto key = ItemSeal::makeKey();
        if (!key)
            return keyFailure(errSecNotAvailable, "no key could be made");
        // Made in the same folder because a hard link cannot cross file systems. mkostemp replaces
        // the X's in place, so the string then holds the real name for link and unlink.
        std::string temporary = (directory / ".keychain.key.XXXXXX").string();
        int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
        if (fd < 0)
            return keyFailure(errSecNotAvailable, "no key file can be made in the folder");
        // The bytes are synced before the file gets its final name, so a crash cannot leave that
        // name on an incomplete key.
        bool written = writeExactly(fd, key->data(), key->size()) && ::fsync(fd) == 0;
        ::close(fd);
        // Unlike rename, link fails with EEXIST when the name is taken, so a key that another
        // process has put there is never overwritten.
        int linked = written ? ::link(temporary.c_str(), keyPath.c_str()) : -1;
        // Saved before unlink can change errno; it has a meaning only when link was called.
        int linkError = errno;
        ::unlink(temporary.c_str());
        if (linked == 0) {
            // The new name is a change to the folder, so the folder is synced before any value is
            // sealed with this key.
            Foundation::StoredFile::syncFolder(directory);
            return { key, errSecSuccess, {} };
        }
        // This key was not put in place and nothing was sealed with it, so it is wiped before the
        // other one is read or the failure is returned.
        explicit_bzero(key->data(), key->size());
        if (!written || linkError != EEXIST)
            return keyFailure(errSecNotAvailable, "the key file could not be written");
        // Another process made the key first: read that one.
    }
    // Reached when link found the name taken in both turns.
    return keyFailure(errSecNotAvailable, "the key file could not be read");
}

using Statement = Swift::SQLiteStatementHandle;

// What a sealed value is bound to: the item's identity, each part with its length.
Foundation::Data identity(const std::string& service, const std::string& account,
    const std::string& accessGroup, bool synchronizable)
{
    // The lengths keep the parts apart: service "ab" with account "c" and service "a" with account
    // "bc" would otherwise give the same bytes. Each length takes four bytes, high byte first, so
    // 258 becomes 0, 0, 1, 2. Stored values are bound to this exact layout; a change to it makes
    // them fail to open.
    Foundation::Data data = Foundation::dataFromString("orvane-keychain-item");
    for (const std::string* part : { &service, &account, &accessGroup }) {
        auto size = static_cast<std::uint32_t>(part->size());
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<std::uint8_t>(size >> shift));
        data.insert(data.end(), part->begin(), part->end());
    }
    data.push_back(synchronizable ? 1 : 0);
    return data;
}

// The item file opened with its tables, made (0600, so that SQLite's journals take that mode) when
// missing. `notADatabase` when what is there is no SQLite file at all.
struct ItemFileOpening {
    Swift::SQLiteDatabaseHandle database;
    OSStatus status = errSecSuccess;
    std::string problem;
    bool notADatabase = false;
};

ItemFileOpening openItemFile(const std::filesystem::path& itemPath)
{
    ItemFileOpening result;
    // Drops the handle, so callers can tell failure by an empty database.
    auto failed = [&](OSStatus status, std::string problem) {
        result.database.reset();
        result.status = status;
        result.problem = std::move(problem);
        return std::move(result);
    };
    std::error_code error;
    // Asked before the open below, which would create the file. symlink_status looks at a link
    // itself, so even a dangling one counts as present.
    bool madeItemFile = !std::filesystem::exists(std::filesystem::symlink_status(itemPath, error));
    {
        // The scope closes this descriptor before SQLite opens the file. Closing it later would
        // drop the POSIX locks that SQLite holds on the same file in this process.
        Descriptor file(openOwnedFile(itemPath, O_RDWR | O_CREAT));
        if (file.get() < 0)
            return failed(errSecNotAvailable, "the item file is a link, or not the user's");
    }
    if (madeItemFile)
        Foundation::StoredFile::syncFolder(itemPath.parent_path());
    sqlite3* database = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite cannot make the file itself with a wider mode; the empty
    // file made above counts as an empty database.
    int opened
        = sqlite3_open_v2(itemPath.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Taken over before the result is tested, because a failed open usually still returns a handle
    // that must be closed.
    result.database.reset(database);
    if (opened != SQLITE_OK)
        return failed(errSecIO, "the item file cannot be opened");
    // Waits up to 5 seconds for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(database, 5000);
    // A commit counts once the file, its journal's removal and so the folder are synced.
    auto execute = [&](const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr); };
    execute("PRAGMA synchronous = EXTRA");
    // SQLite reads the file's header only when a statement needs it, so a file that is no database
    // shows here and not at the open.
    int made = execute(s_schema);
    if (made == SQLITE_OK)
        made = execute(s_metaSchema);
    if (made != SQLITE_OK) {
        // The low byte is the primary result code, whatever extended code was given: 266, a read
        // error, becomes 10.
        bool notADatabase = (made & 0xff) == SQLITE_NOTADB;
        auto failure
            = failed(errSecIO, notADatabase ? "the item file is no database" : "the item file is damaged");
        failure.notADatabase = notADatabase;
        return failure;
    }
    return result;
}
} // namespace

// The database handle and the sealer that belong together. openStore builds it from the key alone
// and moves the database in once the key has been proved, so a connection held by m_connection has
// both.
struct FileItemStore::Connection {
    Swift::SQLiteDatabaseHandle database;
    ItemSeal seal;

    explicit Connection(const ItemSeal::Key& key)
        : seal(key)
    { }

    // Gives an empty handle when the SQL cannot be prepared; callers must test it before binding.
    Statement prepare(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {};
        return Statement(statement);
    }

    bool execute(const char* sql)
    {
        return sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    static void bindText(sqlite3_stmt* statement, int index, const std::string& text)
    {
        // The explicit size keeps text with a zero byte inside whole, and SQLITE_TRANSIENT makes
        // SQLite copy it, so the string may go before the statement runs.
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    // Binds ?1 to ?4 of the matching clause.
    static void bindQuery(sqlite3_stmt* statement, const GenericPasswordQuery& query)
    {
        bindText(statement, 1, query.service);
        bindText(statement, 2, query.account);
        sqlite3_bind_int(statement, 3, query.synchronizable ? 1 : 0);
        // No group and an empty group differ: null matches any row's group, "" only rows whose
        // group is empty.
        if (query.accessGroup)
            bindText(statement, 4, *query.accessGroup);
        else
            sqlite3_bind_null(statement, 4);
    }

    static std::string columnText(sqlite3_stmt* statement, int column)
    {
        // The text is fetched before its size, because fetching may convert the value and the byte
        // count must describe the converted form.
        const auto* text = sqlite3_column_text(statement, column);
        return std::string(reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }

    static Foundation::Data columnBlob(sqlite3_stmt* statement, int column)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // SQLite returns a null pointer for a blob of length zero, which becomes empty data.
        return bytes ? Foundation::Data(bytes, bytes + size) : Foundation::Data();
    }
};

std::filesystem::path FileItemStore::defaultDirectory()
{
    std::filesystem::path base;
    // Only an absolute path counts; an unset, empty or relative XDG_DATA_HOME falls through to the
    // home folder.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        std::filesystem::path home;
        if (const char* homeVariable = std::getenv("HOME"); homeVariable && homeVariable[0] == '/') {
            home = homeVariable;
        } else {
            passwd entry {};
            passwd* found = nullptr;
            std::vector<char> buffer(16384);
            // getpwuid_r returns 0 with a null result when the user has no entry, so both are
            // tested. pw_dir points into the buffer, and the assignment copies it before the
            // buffer goes.
            if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
                home = found->pw_dir;
        }
        // With no home found this is the relative .local/share, which openStore refuses because it
        // is not absolute.
        base = home / ".local" / "share";
    }
    return base / "orvane-keychain";
}

// The constructor is private, so make_shared cannot call it. A store that failed to open is still
// returned as an object; callers ask isAvailable.
std::shared_ptr<FileItemStore> FileItemStore::open(const std::filesystem::path& directory)
{
    return std::shared_ptr<FileItemStore>(new FileItemStore(directory));
}

FileItemStore::FileItemStore(std::filesystem::path directory)
    : m_directory(std::move(directory))
{
    openStore();
}

// Runs only from the constructor, before the object is shared, and so takes no mutex. Each early
// return goes through fail and leaves m_connection empty, which is what the other methods test.
void FileItemStore::openStore()
{
    // Paths and causes only: no key, account or value ever reaches the log.
    auto log = [](const std::string& text) {
        OSLog::Logger("Security", "FileItemStore").log(OSLog::LogType::error, text, OSLog::Privacy::public_);
    };
    auto fail = [&](OSStatus status, const std::string& problem) {
        m_unavailableStatus = status;
        m_unavailableReason = problem;
        log("The keychain in " + m_directory.string() + " is unavailable: " + problem);
    };
    if (m_directory.empty() || !m_directory.is_absolute() || !prepareDirectory(m_directory))
        return fail(errSecNotAvailable, "its folder cannot be made, or is not a folder of this user's");

    // The item file first: whether it holds items decides whether a missing key may be made anew.
    std::filesystem::path itemPath = m_directory / itemFileName;
    auto opened = openItemFile(itemPath);
    if (opened.notADatabase) {
        // Under the file's lock, and only when it is still no database: another process may have set it
        // aside and made the new one meanwhile. The key stays: it is never the cause here.
        auto lock = Foundation::StoredFile::Lock::acquire(itemPath);
        opened = openItemFile(itemPath);
        if (opened.notADatabase) {
            opened.database.reset();
            auto aside = Foundation::StoredFile::setAside(itemPath);
            if (!aside)
                return fail(errSecIO, "the item file is no database, and cannot be set aside");
            // SQLite finds a journal by name, keychain.db-journal here. Left in place, the old one
            // could be rolled back into the new file. The += adds the suffix without a path
            // separator.
            std::filesystem::path journal = itemPath;
            journal += "-journal";
            Foundation::StoredFile::setAside(journal);
            log("The keychain's item file in " + m_directory.string()
                + " was no database: it was set aside as " + aside->filename().string() + " and made anew");
            opened = openItemFile(itemPath);
        }
    }
    if (!opened.database)
        return fail(opened.status, opened.problem);
    sqlite3* database = opened.database.get();
    // Closes the database on the early returns below. The raw pointer stays valid throughout, as
    // ownership only moves to the connection at the end.
    Swift::SQLiteDatabaseHandle owner = std::move(opened.database);

    // Fetches one sealed value to try the key on when no key check is stored. The level given here
    // is only a filler, as identity does not use it.
    auto firstValue = [&]() -> std::optional<std::pair<GenericPassword, Foundation::Data>> {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(database,
            "SELECT service, account, access_group, synchronizable, data FROM genp ORDER BY rowid LIMIT 1",
            -1, &raw, nullptr);
        Statement select(raw);
        if (!select || sqlite3_step(select.get()) != SQLITE_ROW)
            return std::nullopt;
        GenericPassword item { Connection::columnText(select.get(), 0),
            Connection::columnText(select.get(), 1), Connection::columnText(select.get(), 2),
            sqlite3_column_int(select.get(), 3) != 0, Accessibility::whenUnlocked, {} };
        return std::make_pair(std::move(item), Connection::columnBlob(select.get(), 4));
    };
    auto keyCheck = [&]() -> std::optional<Foundation::Data> {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(database, "SELECT value FROM meta WHERE name = ?1", -1, &raw, nullptr);
        Statement select(raw);
        if (!select)
            return std::nullopt;
        Connection::bindText(select.get(), 1, s_keyCheckName);
        if (sqlite3_step(select.get()) != SQLITE_ROW)
            return std::nullopt;
        return Connection::columnBlob(select.get(), 0);
    };
    // Both are read before the key is loaded, because either one proves that something was already
    // sealed and a missing key must not be replaced.
    auto sealedItem = firstValue();
    auto check = keyCheck();

    KeyLoading loading;
    {
        // One process at a time makes the key, and clears what killed ones left.
        auto keyLock = Foundation::StoredFile::Lock::acquire(m_directory / keyFileName);
        if (!keyLock)
            return fail(errSecNotAvailable, "the key's lock cannot be taken");
        loading = loadOrMakeKey(m_directory, !sealedItem && !check);
    }
    if (!loading.key)
        return fail(loading.status, loading.problem);
    auto connection = std::make_unique<Connection>(*loading.key);
    // The sealer has been built, so the local copy of the key is cleared rather than left in
    // memory.
    explicit_bzero(loading.key->data(), loading.key->size());

    const Foundation::Data checkText = Foundation::dataFromString(s_keyCheckText);
    // Opening the stored check proves the key without touching an item.
    if (check) {
        if (!connection->seal.open(*check, checkText))
            return fail(errSecDecode, "the key file is not the key of the items (it was replaced)");
    } else {
        // Items without a check: the key must open the first item before a check is written.
        // Otherwise a wrong key would get its own check stored and pass at each later opening.
        if (sealedItem) {
            const auto& [item, sealed] = *sealedItem;
            if (!connection->seal.open(
                    sealed, identity(item.service, item.account, item.accessGroup, item.synchronizable)))
                return fail(errSecDecode, "the key file is not the key of the items (it was replaced)");
        }
        auto sealedCheck = connection->seal.seal(checkText, checkText);
        sqlite3_stmt* raw = nullptr;
        // When another process has stored its row first, the insert is ignored and still ends in
        // SQLITE_DONE, so reading the row back is what settles whose check it is.
        sqlite3_prepare_v2(
            database, "INSERT OR IGNORE INTO meta (name, value) VALUES (?1, ?2)", -1, &raw, nullptr);
        Statement insert(raw);
        if (!sealedCheck || !insert)
            return fail(errSecIO, "the item file cannot be written");
        Connection::bindText(insert.get(), 1, s_keyCheckName);
        sqlite3_bind_blob(
            insert.get(), 2, sealedCheck->data(), static_cast<int>(sealedCheck->size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return fail(errSecIO, "the item file cannot be written");
        // Another process may have sealed its check first: it must be this key's too.
        auto stored = keyCheck();
        if (!stored || !connection->seal.open(*stored, checkText))
            return fail(errSecDecode, "the key file is not the key of the items (it was replaced)");
    }
    // Published last, so a store counts as available only after every step has succeeded.
    connection->database = std::move(owner);
    m_connection = std::move(connection);
}

// Defined here because destroying the unique_ptr needs the full Connection type, which the header
// only declares.
FileItemStore::~FileItemStore() = default;

bool FileItemStore::isAvailable() const noexcept
{
    // Needs no lock, because m_connection is set during construction and not changed afterwards.
    return m_connection != nullptr;
}

OSStatus FileItemStore::unavailableStatus() const noexcept
{
    return m_connection ? errSecSuccess : m_unavailableStatus;
}

OSStatus FileItemStore::insertItem(const GenericPassword& item)
{
    std::lock_guard guard(m_mutex);
    if (!m_connection)
        return m_unavailableStatus;
    // Sealed for this identity, so the bytes copied into another item's row would not open there.
    auto sealed = m_connection->seal.seal(
        item.valueData, identity(item.service, item.account, item.accessGroup, item.synchronizable));
    if (!sealed)
        return errSecIO;
    auto statement = m_connection->prepare("INSERT INTO genp (service, account, access_group, synchronizable,"
                                           " accessible, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!statement)
        return errSecIO;
    Connection::bindText(statement.get(), 1, item.service);
    Connection::bindText(statement.get(), 2, item.account);
    Connection::bindText(statement.get(), 3, item.accessGroup);
    sqlite3_bind_int(statement.get(), 4, item.synchronizable ? 1 : 0);
    sqlite3_bind_int(statement.get(), 5, Swift::rawValue(item.accessible));
    sqlite3_bind_blob(statement.get(), 6, sealed->data(), static_cast<int>(sealed->size()), SQLITE_TRANSIENT);
    int result = sqlite3_step(statement.get());
    if (result == SQLITE_DONE)
        return errSecSuccess;
    // Only a clash on the primary key means that the item exists; another constraint failure is
    // errSecIO. The code belongs to the connection's latest call, so it is read right after the
    // step, under the mutex.
    if (sqlite3_extended_errcode(m_connection->database.get()) == SQLITE_CONSTRAINT_PRIMARYKEY)
        return errSecDuplicateItem;
    return errSecIO;
}

OSStatus FileItemStore::updateItems(
    const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes)
{
    std::lock_guard guard(m_mutex);
    if (!m_connection)
        return m_unavailableStatus;
    Connection& connection = *m_connection;
    // One write transaction, so that the matching rows cannot change in between.
    if (!connection.execute("BEGIN IMMEDIATE"))
        return errSecIO;
    // Rolls back the rows already changed, so an update applies to all matching items or to none,
    // and frees the write lock.
    auto fail = [&](OSStatus status) {
        connection.execute("ROLLBACK");
        return status;
    };

    // The query may name no group, yet each value is bound to its own row's group, so that is
    // fetched along with the row's id.
    struct Row {
        sqlite3_int64 rowID;
        std::string accessGroup;
    };
    // Gathered in full first, so the select is finished before the table it reads is changed.
    std::vector<Row> rows;
    {
        auto select = connection.prepare(std::string("SELECT rowid, access_group FROM genp") + s_matching);
        if (!select)
            return fail(errSecIO);
        Connection::bindQuery(select.get(), query);
        int result;
        while ((result = sqlite3_step(select.get())) == SQLITE_ROW)
            rows.push_back(
                { sqlite3_column_int64(select.get(), 0), Connection::columnText(select.get(), 1) });
        if (result != SQLITE_DONE)
            return fail(errSecIO);
    }
    if (rows.empty())
        return fail(errSecItemNotFound);

    // A parameter left unbound is NULL, and COALESCE then keeps the column: an update of the level
    // alone leaves the sealed data untouched.
    auto update = connection.prepare(
        "UPDATE genp SET data = COALESCE(?1, data), accessible = COALESCE(?2, accessible) WHERE rowid = ?3");
    if (!update)
        return fail(errSecIO);
    for (const Row& row : rows) {
        // A statement that has been stepped must be reset before new values can be bound. Reset
        // keeps the old bindings, so these are cleared separately.
        sqlite3_reset(update.get());
        sqlite3_clear_bindings(update.get());
        if (attributes.valueData) {
            // Sealed anew for each row, because rows in different groups have different identities
            // and cannot share one sealed value.
            auto sealed = connection.seal.seal(*attributes.valueData,
                identity(query.service, query.account, row.accessGroup, query.synchronizable));
            if (!sealed)
                return fail(errSecIO);
            sqlite3_bind_blob(
                update.get(), 1, sealed->data(), static_cast<int>(sealed->size()), SQLITE_TRANSIENT);
        }
        if (attributes.accessible)
            sqlite3_bind_int(update.get(), 2, Swift::rawValue(*attributes.accessible));
        sqlite3_bind_int64(update.get(), 3, row.rowID);
        if (sqlite3_step(update.get()) != SQLITE_DONE)
            return fail(errSecIO);
    }
    // A commit can fail and leave the transaction open; the rollback ends it, so that the next
    // BEGIN on this connection can work.
    if (!connection.execute("COMMIT"))
        return fail(errSecIO);
    return errSecSuccess;
}

ItemStore::CopyResult FileItemStore::copyFirstItem(const GenericPasswordQuery& query)
{
    std::lock_guard guard(m_mutex);
    if (!m_connection)
        return { m_unavailableStatus, std::nullopt };
    // Of several matches in different groups, the one with the lowest rowid is returned.
    auto select = m_connection->prepare(std::string("SELECT access_group, accessible, data FROM genp")
        + s_matching + " ORDER BY rowid LIMIT 1");
    if (!select)
        return { errSecIO, std::nullopt };
    Connection::bindQuery(select.get(), query);
    int result = sqlite3_step(select.get());
    if (result == SQLITE_DONE)
        return { errSecItemNotFound, std::nullopt };
    if (result != SQLITE_ROW)
        return { errSecIO, std::nullopt };

    // The group comes from the row, not the query, which may have none; identity needs the actual
    // one to open the value. The level is a filler until the stored number has been checked.
    GenericPassword item { query.service, query.account, Connection::columnText(select.get(), 0),
        query.synchronizable, Accessibility::whenUnlocked, {} };
    auto accessible = Swift::fromRaw<Accessibility>(sqlite3_column_int(select.get(), 1));
    Foundation::Data sealed = Connection::columnBlob(select.get(), 2);
    auto value = m_connection->seal.open(
        sealed, identity(item.service, item.account, item.accessGroup, item.synchronizable));
    // A stored level that is no enumerator, such as 9, is refused like a value that does not open;
    // no partly filled item is returned.
    if (!accessible || !value)
        return { errSecDecode, std::nullopt };
    item.accessible = *accessible;
    item.valueData = std::move(*value);
    return { errSecSuccess, std::move(item) };
}

// Opens no value, so an item whose data no longer decodes can still be removed. The single
// statement is its own transaction: it removes all matches or none.
OSStatus FileItemStore::deleteItems(const GenericPasswordQuery& query)
{
    std::lock_guard guard(m_mutex);
    if (!m_connection)
        return m_unavailableStatus;
    auto statement = m_connection->prepare(std::string("DELETE FROM genp") + s_matching);
    if (!statement)
        return errSecIO;
    Connection::bindQuery(statement.get(), query);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        return errSecIO;
    // Counts the rows removed by the delete just run; the mutex keeps other calls on this
    // connection from changing the number first.
    return sqlite3_changes(m_connection->database.get()) > 0 ? errSecSuccess : errSecItemNotFound;
}

} // namespace Security
