#pragma once

// Small disks for the cache's tests.
//
// SmallDiskFileSystem: a small disk for the SQLite files of a test: while it lives, it is SQLite's
// default file system, and the files opened through it share a quota of bytes. A write that would grow
// them past the quota fails as a full disk does (SQLITE_FULL) and writes nothing; shrinking a file (a
// truncated write-ahead log) gives its bytes back. Files keep their size in the quota while open. The
// default file system is restored when the object goes; connections opened through it must be closed
// by then. It needs no privilege, so it runs everywhere; the cache's own files (payloads, the record of
// what the disk did not take) are not on it.
//
// SmallFileSystemMount: a real small file system (tmpfs) mounted on a folder while it lives, for
// everything the cache writes. Mounting needs the right to (a root process; CI runners rarely grant
// it): `problem` says why there is none, and the tests that need one skip.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace CacheTesting {

class SmallDiskFileSystem {
public:
    SmallDiskFileSystem()
    {
        sqlite3_initialize();
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "orvane-small-disk";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &open;
        EXPECT_EQ(sqlite3_vfs_register(&m_vfs, 1), SQLITE_OK);
    }
    ~SmallDiskFileSystem()
    {
        sqlite3_vfs_register(m_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
        EXPECT_TRUE(m_sizes.empty()) << "a connection outlived the small disk";
    }
    SmallDiskFileSystem(const SmallDiskFileSystem&) = delete;
    SmallDiskFileSystem& operator=(const SmallDiskFileSystem&) = delete;

    // Bytes the open files take.
    std::int64_t used() const
    {
        std::lock_guard lock(m_mutex);
        return usedLocked();
    }
    // The disk's size; none: as large as the real one.
    void setQuota(std::optional<std::int64_t> bytes)
    {
        std::lock_guard lock(m_mutex);
        m_quota = bytes;
    }
    // Writes that failed for want of space.
    int refusedWrites() const
    {
        std::lock_guard lock(m_mutex);
        return m_refused;
    }

private:
    struct File {
        sqlite3_file base;
        SmallDiskFileSystem* disk;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    std::int64_t usedLocked() const
    {
        std::int64_t sum = 0;
        for (const auto& entry : m_sizes)
            sum += entry.second;
        return sum;
    }

    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return of(file).real(); }
    static const sqlite3_io_methods* methods(sqlite3_file* file) { return real(file)->pMethods; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* disk = static_cast<SmallDiskFileSystem*>(vfs->pAppData);
        File& ours = of(file);
        ours.base.pMethods = nullptr;
        ours.disk = disk;
        int result = disk->m_real->xOpen(disk->m_real, name, ours.real(), flags, outFlags);
        if (result != SQLITE_OK || !ours.real()->pMethods)
            return result;
        sqlite3_int64 size = 0;
        ours.real()->pMethods->xFileSize(ours.real(), &size);
        {
            std::lock_guard lock(disk->m_mutex);
            disk->m_sizes[file] = size;
        }
        static const sqlite3_io_methods forwarding = forwardingMethods();
        ours.base.pMethods = &forwarding;
        return SQLITE_OK;
    }

    static sqlite3_io_methods forwardingMethods()
    {
        sqlite3_io_methods m {};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* file) {
            SmallDiskFileSystem* disk = of(file).disk;
            int result = methods(file)->xClose(real(file));
            std::lock_guard lock(disk->m_mutex);
            disk->m_sizes.erase(file);
            return result;
        };
        m.xRead = [](sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
            return methods(file)->xRead(real(file), buffer, amount, offset);
        };
        m.xWrite = [](sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
            SmallDiskFileSystem* disk = of(file).disk;
            std::lock_guard lock(disk->m_mutex);
            std::int64_t& size = disk->m_sizes[file];
            std::int64_t end = offset + amount;
            std::int64_t growth = std::max<std::int64_t>(0, end - size);
            if (disk->m_quota && growth > 0 && disk->usedLocked() + growth > *disk->m_quota) {
                ++disk->m_refused;
                return SQLITE_FULL;
            }
            int result = methods(file)->xWrite(real(file), buffer, amount, offset);
            if (result == SQLITE_OK)
                size = std::max(size, end);
            return result;
        };
        m.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
            SmallDiskFileSystem* disk = of(file).disk;
            int result = methods(file)->xTruncate(real(file), size);
            if (result == SQLITE_OK) {
                std::lock_guard lock(disk->m_mutex);
                disk->m_sizes[file] = size;
            }
            return result;
        };
        m.xSync = [](sqlite3_file* file, int flags) { return methods(file)->xSync(real(file), flags); };
        m.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
            return methods(file)->xFileSize(real(file), size);
        };
        m.xLock = [](sqlite3_file* file, int level) { return methods(file)->xLock(real(file), level); };
        m.xUnlock = [](sqlite3_file* file, int level) { return methods(file)->xUnlock(real(file), level); };
        m.xCheckReservedLock
            = [](sqlite3_file* file, int* out) { return methods(file)->xCheckReservedLock(real(file), out); };
        m.xFileControl = [](sqlite3_file* file, int operation, void* argument) {
            return methods(file)->xFileControl(real(file), operation, argument);
        };
        m.xSectorSize = [](sqlite3_file* file) { return methods(file)->xSectorSize(real(file)); };
        m.xDeviceCharacteristics
            = [](sqlite3_file* file) { return methods(file)->xDeviceCharacteristics(real(file)); };
        m.xShmMap = [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
            return methods(file)->xShmMap(real(file), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* file, int offset, int count, int flags) {
            return methods(file)->xShmLock(real(file), offset, count, flags);
        };
        m.xShmBarrier = [](sqlite3_file* file) { methods(file)->xShmBarrier(real(file)); };
        m.xShmUnmap = [](sqlite3_file* file, int deleteFlag) {
            return methods(file)->xShmUnmap(real(file), deleteFlag);
        };
        m.xFetch = [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
            return methods(file)->xFetch(real(file), offset, amount, out);
        };
        m.xUnfetch = [](sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
            return methods(file)->xUnfetch(real(file), offset, pointer);
        };
        return m;
    }

    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs {};
    mutable std::mutex m_mutex;
    std::map<sqlite3_file*, std::int64_t> m_sizes;
    std::optional<std::int64_t> m_quota;
    int m_refused = 0;
};

class SmallFileSystemMount {
public:
    // A tmpfs of `bytes` on the folder (made when missing).
    SmallFileSystemMount(std::filesystem::path folder, std::size_t bytes)
        : m_folder(std::move(folder))
    {
        std::filesystem::create_directories(m_folder);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str())
            != 0)
            m_problem = "cannot mount a small file system here: "
                + std::error_code(errno, std::generic_category()).message();
        else
            m_mounted = true;
    }
    ~SmallFileSystemMount()
    {
        // Lazily, so that a file a failed test left open does not keep the mount.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallFileSystemMount(const SmallFileSystemMount&) = delete;
    SmallFileSystemMount& operator=(const SmallFileSystemMount&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    // Empty when it is mounted.
    const std::string& problem() const { return m_problem; }

    // Takes every byte left (again, after something was freed) with a file of its own.
    void fill()
    {
        int descriptor = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(descriptor, 0);
        std::vector<char> block(4096, 'f');
        std::size_t size = block.size();
        // Down to single bytes, so that not even a partial block is left.
        while (size > 0) {
            if (::write(descriptor, block.data(), size) < 0) {
                if (errno != ENOSPC && errno != EINTR)
                    ADD_FAILURE() << "filling: " << std::strerror(errno);
                if (errno != EINTR)
                    size /= 2;
            }
        }
        ::close(descriptor);
    }
    // Gives back what fill took.
    void makeRoom() { std::filesystem::remove(filler()); }

private:
    std::filesystem::path filler() const { return m_folder / ".filler"; }

    std::filesystem::path m_folder;
    bool m_mounted = false;
    std::string m_problem;
};

} // namespace CacheTesting
