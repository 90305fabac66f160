#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Files/StoredFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreLogic {

class CacheControllerDatabase;

// The cache's payload files: one file per key, named by the SHA-1 hex of the key, in the folder
// `fileName` of the user's cache directory, or in a subfolder named by the SHA-1 hex of the group
// when the entry has a non-empty group. Files hold the payload bytes with no header.
//
// A write goes to a temporary file in the same folder that is synced and then renamed over the
// payload file, so a crash leaves either the old file or the new one, never a part of one. No
// operation reports a failure; one lock serialises all file work. Safe from any thread. Folders are
// 0700 and files 0600, whatever the process's umask.
//
// Several processes may share the folder. Its lock (".<fileName>.lock" beside it) is held shared by
// every write, from its payload file to its row (lockForWriting), and exclusively by what deletes files
// no row names or everything (the orphan sweeps, the wipe): such a sweep never takes another writer's
// payload whose row is not committed yet, and every temporary file it meets is abandoned.
class CacheControllerFileStorage {
public:
    // Makes the base folder when it is missing. Without a cache directory every operation does
    // nothing and finds nothing.
    static std::shared_ptr<CacheControllerFileStorage> create(std::string fileName,
        std::optional<std::filesystem::path> cachesDirectory = defaultCachesDirectory());
    CacheControllerFileStorage(std::string fileName, std::optional<std::filesystem::path> cachesDirectory);
    CacheControllerFileStorage(const CacheControllerFileStorage&) = delete;
    CacheControllerFileStorage& operator=(const CacheControllerFileStorage&) = delete;

    static std::optional<std::filesystem::path> defaultCachesDirectory();

    const std::string& fileName() const noexcept { return m_fileName; }
    // The payload folder; empty without a cache directory.
    const std::filesystem::path& basePath() const noexcept { return m_basePath; }

    void createBaseFolderIfNeeded();
    // The base folder for an empty name, otherwise its subfolder for the group.
    std::filesystem::path groupFolderPath(std::string_view group) const;
    // An empty group counts as none.
    std::filesystem::path filePath(std::string_view key, const std::optional<std::string>& groupName) const;
    void createGroupFolderIfNeeded(std::string_view group);

    // The folder's lock, shared: held by a writer from its payload file until its row is committed.
    // None without a folder (or when the lock file cannot be made).
    std::optional<Foundation::StoredFile::Lock> lockForWriting() const;

    // Replaces the key's file with `data`. False when nothing was written (the old file, if any,
    // stays as it was).
    bool set(const Foundation::Data& data, std::string_view key, const std::optional<std::string>& groupName);
    std::optional<Foundation::Data> getData(
        std::string_view key, const std::optional<std::string>& groupName);
    void removeFile(std::string_view key, const std::optional<std::string>& groupName);
    // Without a group: everything inside the base folder (group folders included); the base folder
    // stays. With a group: that group's folder. The empty group's files share the base folder with
    // the files of entries without a group, so for "" nothing is removed here: its files go by key.
    void removeAllFiles(const std::optional<std::string>& group);
    // The bytes of every file below the base folder (folders themselves do not count).
    std::uint64_t getTotalSize();

    // When the files take more than the budget, deletes payload files of the database's payload
    // rows, oldest first, until at least a fifth of the budget is freed and the rest is below it;
    // their rows stay. Then deletes the files that no payload row names, as removeFilesWithoutRows.
    // Run it where the cache's writes run (after them), never beside them.
    void curbUsedDiskSpace(std::uint64_t maximumSizeInBytes, CacheControllerDatabase& database);
    // Under the folder's exclusive lock: deletes the payload files that no payload row of the database
    // names, the temporary files of writers that were killed and group folders left empty, but only
    // when the database is open and its rows were read without error. After a rebuild of the database
    // this takes the payloads of the rows that were lost.
    void removeFilesWithoutRows(CacheControllerDatabase& database);
    // The cache's start-up walk, before its first write, under the folder's exclusive lock: deletes the
    // temporary files of writers that were killed and, on the conditions of removeFilesWithoutRows, the
    // payload files no row names (a writer killed between its file and its row leaves one). A file
    // modified at `keepFrom` or later stays whatever it is: a writer that takes no lock (an older build,
    // or one that could not make the lock file) may be writing it.
    void removeFilesLeftBehind(CacheControllerDatabase& database, std::filesystem::file_time_type keepFrom);
    // The same, keeping every file modified since this storage was made.
    void removeFilesLeftBehind(CacheControllerDatabase& database);
    // When this storage was made, as the file system tells time (its clock and its granularity, read from
    // the folder's lock file touched then); none when it could not be read.
    const std::optional<std::filesystem::file_time_type>& madeAt() const noexcept { return m_madeAt; }

private:
    std::optional<Foundation::StoredFile::Lock> lockFolder(Foundation::StoredFile::Lock::Mode mode) const;
    // With the folder locked exclusively. Without a row list, temporary files go only when
    // `temporaryFilesWithoutRows`.
    void removeFilesWithoutRowsWhileLocked(CacheControllerDatabase& database,
        const std::optional<std::filesystem::file_time_type>& keepFrom = std::nullopt,
        bool temporaryFilesWithoutRows = false);
    // The group folders inside the base folder.
    std::vector<std::filesystem::path> groupFolders() const;

    std::mutex m_fileLock;
    std::string m_fileName;
    std::optional<std::filesystem::path> m_cachesDirectory;
    std::filesystem::path m_basePath;
    std::optional<std::filesystem::file_time_type> m_madeAt;
};

} // namespace QVFrameworkCoreLogic
