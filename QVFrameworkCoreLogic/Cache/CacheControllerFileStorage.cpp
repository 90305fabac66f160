#include "QVFrameworkCoreLogic/Cache/CacheControllerFileStorage.h"

#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace QVFrameworkCoreLogic {

namespace {

using FolderLock = Foundation::StoredFile::Lock;

// Temporary files of writes are named ".tmp.<SHA-1 of the key>.<random>" beside their payload file.
constexpr std::string_view temporaryPrefix = ".tmp.";

bool isPayloadName(std::string_view name)
{
    return name.size() == 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool isTemporaryName(std::string_view name)
{
    return name.starts_with(temporaryPrefix);
}

bool hasGroup(const std::optional<std::string>& groupName)
{
    return groupName && !groupName->empty();
}

// The payload's path relative to the base folder, as the orphan walk compares them.
std::string relativePayloadPath(std::string_view key, const std::optional<std::string>& groupName)
{
    std::string keyName = hashSha1(key);
    return hasGroup(groupName) ? hashSha1(*groupName) + "/" + keyName : keyName;
}

bool writeAll(int descriptor, const Foundation::Data& data)
{
    const std::uint8_t* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t written = ::write(descriptor, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<Foundation::Data> readAll(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    // Straight into the result, with a spare byte: a read that stops short of it at the size found
    // is at the end (a regular file reads short only there), so the usual file takes one read. A
    // file that grew meanwhile fills the spare byte and is read on to its end.
    auto size = static_cast<std::size_t>(status.st_size);
    Foundation::Data data(size + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == data.size())
            data.resize(data.size() * 2);
        std::size_t wanted = data.size() - filled;
        ssize_t count = ::read(descriptor, data.data() + filled, wanted);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < wanted && filled >= size)
            break;
    }
    ::close(descriptor);
    data.resize(filled);
    return data;
}

// The file system's present time: the modification time it gives the file (made when missing, 0600)
// when touched now. A file written later is never older, whatever the file system's clock or
// granularity, which the process's clock cannot promise.
std::optional<std::filesystem::file_time_type> touchedTime(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return std::nullopt;
    bool touched = ::futimens(descriptor, nullptr) == 0;
    ::close(descriptor);
    std::error_code error;
    auto time = std::filesystem::last_write_time(path, error);
    if (!touched || error)
        return std::nullopt;
    return time;
}

// Makes a folder of the cache, 0700 whatever the umask; one of ours that is wider is narrowed.
void makePrivateFolder(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat status { };
    if (::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) != 0)
        ::chmod(folder.c_str(), status.st_mode & 0700);
}

// Deletes the files of `folder` that are no expected payload (none: only the temporary files), except
// those modified at `keepFrom` or later. Called with the folder locked exclusively: no write that takes
// the lock is in progress, so every temporary file is one a killed writer left.
void removeOrphans(const std::filesystem::path& folder, const std::string& prefix,
    const std::unordered_set<std::string>* expected,
    const std::optional<std::filesystem::file_time_type>& keepFrom)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    std::vector<std::filesystem::path> orphans;
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return;
        const auto& entry = *it;
        if (!entry.is_regular_file(error) || error)
            continue;
        std::string name = entry.path().filename().string();
        bool orphan
            = isPayloadName(name) ? expected && !expected->contains(prefix + name) : isTemporaryName(name);
        if (orphan && keepFrom) {
            auto modified = entry.last_write_time(error);
            orphan = !error && modified < *keepFrom;
        }
        if (orphan)
            orphans.push_back(entry.path());
    }
    for (const auto& path : orphans)
        std::filesystem::remove(path, error);
}

} // namespace

std::shared_ptr<CacheControllerFileStorage> CacheControllerFileStorage::create(
    std::string fileName, std::optional<std::filesystem::path> cachesDirectory)
{
    return std::make_shared<CacheControllerFileStorage>(std::move(fileName), std::move(cachesDirectory));
}

CacheControllerFileStorage::CacheControllerFileStorage(
    std::string fileName, std::optional<std::filesystem::path> cachesDirectory)
    : m_fileName(std::move(fileName))
    , m_cachesDirectory(std::move(cachesDirectory))
{
    if (m_cachesDirectory && !m_fileName.empty())
        m_basePath = *m_cachesDirectory / m_fileName;
    createBaseFolderIfNeeded();
    if (!m_basePath.empty())
        m_madeAt = touchedTime(m_basePath.parent_path() / ("." + m_fileName + ".lock"));
}

std::optional<std::filesystem::path> CacheControllerFileStorage::defaultCachesDirectory()
{
    return CachesDirectory::url();
}

void CacheControllerFileStorage::createBaseFolderIfNeeded()
{
    if (m_basePath.empty() || !CachesDirectory::createIfNeeded(*m_cachesDirectory))
        return;
    makePrivateFolder(m_basePath);
}

std::filesystem::path CacheControllerFileStorage::groupFolderPath(std::string_view group) const
{
    if (group.empty())
        return m_basePath;
    return m_basePath / hashSha1(group);
}

std::filesystem::path CacheControllerFileStorage::filePath(
    std::string_view key, const std::optional<std::string>& groupName) const
{
    return (hasGroup(groupName) ? groupFolderPath(*groupName) : m_basePath) / hashSha1(key);
}

void CacheControllerFileStorage::createGroupFolderIfNeeded(std::string_view group)
{
    makePrivateFolder(groupFolderPath(group));
}

std::optional<FolderLock> CacheControllerFileStorage::lockFolder(FolderLock::Mode mode) const
{
    if (m_basePath.empty())
        return std::nullopt;
    return FolderLock::acquire(m_basePath, mode);
}

std::optional<FolderLock> CacheControllerFileStorage::lockForWriting() const
{
    return lockFolder(FolderLock::Mode::shared);
}

bool CacheControllerFileStorage::set(
    const Foundation::Data& data, std::string_view key, const std::optional<std::string>& groupName)
{
    if (m_basePath.empty())
        return false;
    auto path = filePath(key, groupName);
    std::string temporary
        = (path.parent_path() / (std::string(temporaryPrefix) + path.filename().string() + ".XXXXXX"))
              .string();

    // The folder's lock before the file lock, as everywhere: a sweep must not take this temporary file.
    auto folderLock = lockForWriting();
    std::lock_guard lock(m_fileLock);
    if (hasGroup(groupName))
        createGroupFolderIfNeeded(*groupName);
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Synced before the rename, so that the name never points at bytes still on their way to disk.
    bool written = writeAll(descriptor, data) && ::fdatasync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<Foundation::Data> CacheControllerFileStorage::getData(
    std::string_view key, const std::optional<std::string>& groupName)
{
    if (m_basePath.empty())
        return std::nullopt;
    auto path = filePath(key, groupName);
    std::lock_guard lock(m_fileLock);
    return readAll(path);
}

void CacheControllerFileStorage::removeFile(std::string_view key, const std::optional<std::string>& groupName)
{
    if (m_basePath.empty())
        return;
    auto path = filePath(key, groupName);
    std::lock_guard lock(m_fileLock);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return;
    if (::unlink(path.c_str()) != 0)
        OrvaneLoggers::CL()->error(std::nullopt, std::error_code(errno, std::generic_category()).message());
}

void CacheControllerFileStorage::removeAllFiles(const std::optional<std::string>& group)
{
    if (m_basePath.empty())
        return;
    // Exclusively: no other writer's payload is half written while its group or the folder goes.
    auto folderLock = lockFolder(FolderLock::Mode::exclusive);
    std::lock_guard lock(m_fileLock);
    std::error_code error;
    if (group) {
        if (group->empty())
            return;
        auto folder = groupFolderPath(*group);
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
            std::filesystem::remove_all(folder, error);
        return;
    }
    std::vector<std::filesystem::path> entries;
    std::filesystem::directory_iterator listing(m_basePath, error);
    if (error)
        return;
    for (auto it = listing; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return;
        entries.push_back(it->path());
    }
    for (const auto& entry : entries) {
        std::filesystem::remove_all(entry, error);
        if (error)
            return;
    }
}

std::uint64_t CacheControllerFileStorage::getTotalSize()
{
    if (m_basePath.empty())
        return 0;
    std::lock_guard lock(m_fileLock);
    std::uint64_t sum = 0;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(m_basePath, error);
    if (error)
        return 0;
    for (auto it = walk; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        auto status = it->symlink_status(error);
        if (error)
            break;
        if (!std::filesystem::is_regular_file(status))
            continue;
        auto size = it->file_size(error);
        if (error)
            break;
        sum += static_cast<std::uint64_t>(size);
    }
    return sum;
}

void CacheControllerFileStorage::curbUsedDiskSpace(
    std::uint64_t maximumSizeInBytes, CacheControllerDatabase& database)
{
    if (m_basePath.empty())
        return;
    auto folderLock = lockFolder(FolderLock::Mode::exclusive);
    if (!folderLock)
        return;
    std::uint64_t used = getTotalSize();
    if (used <= maximumSizeInBytes)
        return;
    // Read before the file lock is taken: the two locks are never held together.
    auto rows = database.fileCacheItemsOldestFirst();
    {
        std::lock_guard lock(m_fileLock);
        std::uint64_t freed = 0;
        for (const auto& row : rows.value_or(std::vector<CacheControllerDatabase::CacheItemKey> {})) {
            auto path = filePath(row.key, row.groupName);
            std::error_code error;
            auto status = std::filesystem::symlink_status(path, error);
            if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
                continue;
            auto size = std::filesystem::file_size(path, error);
            if (error)
                continue;
            if (::unlink(path.c_str()) != 0)
                continue;
            freed += static_cast<std::uint64_t>(size);
            std::uint64_t remaining = used > freed ? used - freed : 0;
            if (freed >= maximumSizeInBytes / 5 && remaining < maximumSizeInBytes)
                break;
        }
    }
    removeFilesWithoutRowsWhileLocked(database);
}

void CacheControllerFileStorage::removeFilesWithoutRows(CacheControllerDatabase& database)
{
    if (m_basePath.empty())
        return;
    if (auto folderLock = lockFolder(FolderLock::Mode::exclusive))
        removeFilesWithoutRowsWhileLocked(database);
}

void CacheControllerFileStorage::removeFilesLeftBehind(
    CacheControllerDatabase& database, std::filesystem::file_time_type keepFrom)
{
    if (m_basePath.empty())
        return;
    if (auto folderLock = lockFolder(FolderLock::Mode::exclusive))
        removeFilesWithoutRowsWhileLocked(database, keepFrom, true);
}

void CacheControllerFileStorage::removeFilesLeftBehind(CacheControllerDatabase& database)
{
    // Without the file system's time nothing tells a file of a killed writer from one being written.
    if (m_madeAt)
        removeFilesLeftBehind(database, *m_madeAt);
}

void CacheControllerFileStorage::removeFilesWithoutRowsWhileLocked(CacheControllerDatabase& database,
    const std::optional<std::filesystem::file_time_type>& keepFrom, bool temporaryFilesWithoutRows)
{
    // Only a list read whole from an open database tells which payload files are orphans.
    auto rows = database.fileCacheItemsOldestFirst();
    bool known = rows && database.isOpen();
    if (!known && !temporaryFilesWithoutRows)
        return;
    std::unordered_set<std::string> expected;
    for (const auto& row : rows.value_or(std::vector<CacheControllerDatabase::CacheItemKey> {}))
        expected.insert(relativePayloadPath(row.key, row.groupName));
    const auto* payloads = known ? &expected : nullptr;

    std::lock_guard lock(m_fileLock);
    removeOrphans(m_basePath, "", payloads, keepFrom);
    for (const auto& folder : groupFolders()) {
        removeOrphans(folder, folder.filename().string() + "/", payloads, keepFrom);
        // A group folder with nothing left in it goes too (the call fails while it holds files).
        if (known)
            ::rmdir(folder.c_str());
    }
}

std::vector<std::filesystem::path> CacheControllerFileStorage::groupFolders() const
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    std::filesystem::directory_iterator entries(m_basePath, error);
    if (error)
        return folders;
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        if (isPayloadName(name) && it->is_directory(error) && !error)
            folders.push_back(it->path());
    }
    return folders;
}

} // namespace QVFrameworkCoreLogic
