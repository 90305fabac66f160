#pragma once

#include "OrvaneContracts/Services/Application.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerFileStorage.h"
#include "QVFrameworkCoreLogic/Cache/CacheMemoryStorage.h"
#include "QVFrameworkCoreLogic/Cache/CacheService.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/Dispatch/Synchronized.h"
#include "QVFrameworkCoreLogic/Services/LazyDependency.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Foundation {
class NotificationCenter;
class Timer;
struct Notification;
} // namespace Foundation

namespace QVFrameworkCoreLogic {

// Where a cache controller keeps its files and whom it listens to.
struct CacheControllerEnvironment {
    // None: no back store (memory only).
    std::optional<std::filesystem::path> cachesDirectory = CachesDirectory::url();
    CacheDatabaseOptions databaseOptions {};
    // None: the default center. A given one must outlive the controller.
    Foundation::NotificationCenter* notificationCenter = nullptr;
    // Where the `Application` service is resolved (none: Services::default_()).
    std::shared_ptr<Services> services;
    // The serial queue that runs the back-store work (none, or one that is not serial: a queue of
    // the controller's own). Work that the owner queues on it waits its turn like the cache's.
    std::shared_ptr<Dispatch::Queue> queue;
};

// The central cache (`QVCacheController`): entries in three layers, memory, an SQLite back store
// ("centralcache.db") and a folder of payload files ("QVCentralCacheController"), both in the user's
// cache directory.
//
// Threads. Memory changes, reads and size queries run on the caller's thread. Every back-store
// write, removal, wipe, sweep and trimming runs on one serial queue of the controller, in the order
// issued, and is never awaited; an entry is copied on the caller's thread and encoded on the queue.
// Reads never wait for that queue: a queued write, removal or wipe marks its key, group or the whole store
// (CacheWriteLedger), and a read gives or keeps in memory no row that such an operation issued before
// it will change, so nothing removed comes back and nothing replaced reappears. The clean-up timer,
// the start-up check and the application notifications run on the main thread.
//
// Housekeeping: an expiry sweep at start-up and whenever the application becomes active, and every
// `cleanUpInterval` seconds while it is active; the entries marked for it leave memory on a memory
// warning; payload files are trimmed to `maximumCacheSizeInBytes` only on request (curbUsedDiskSpace).
class CacheController final : public Foundation::Object, public virtual CacheService {
public:
    static constexpr std::uint64_t defaultMaximumCacheSizeInBytes = 367001600; // 350 MiB
    static constexpr double defaultCleanUpInterval = 900;

    using Environment = CacheControllerEnvironment;

    // The one controller of the process over "centralcache.db" and "QVCentralCacheController" in
    // the user's cache directory, made on first use (the `Application` service must be registered by
    // then) and kept for the process. The run-time name "QVCacheController" gives it as well.
    static const std::shared_ptr<CacheController>& sharedInstance();

    // `init(dbFileName:fileName:)`, for hosts and tests that keep a cache of their own: opens the
    // database, makes the payload folder, observes the application and runs the start-up check (at
    // once on the main thread, otherwise as a block on the main queue).
    static std::shared_ptr<CacheController> create(
        std::string dbFileName, std::string fileName, Environment environment = {});

    ~CacheController() override;
    CacheController(const CacheController&) = delete;
    CacheController& operator=(const CacheController&) = delete;

    // CacheService.
    using CacheService::get;
    using CacheService::set;
    void set(std::shared_ptr<CacheItem> item, const std::string& key) override;
    void set(std::shared_ptr<Cacheable> value, const std::string& key) override;
    void removeCacheItem(const std::string& key) override;
    std::shared_ptr<Cacheable> get(const CacheableType& type, const std::string& key) override;
    std::shared_ptr<CacheItem> getCacheItem(const std::string& key) override;
    std::shared_ptr<CacheItem> getCacheItem(const std::string& key, bool loadData) override;
    void wipeCompleteCache() override;
    void wipeCompleteCache(const std::string& group) override;
    void wipeCompleteExpiredCache() override;

    // Empties the database and the payload folder; memory stays as it is.
    void removeAllItemsFromBackStore();

    // Bytes on disk, read on the caller's thread: the database's main file, the payload files, and
    // their sum.
    std::uint64_t getBackStoreTotalSize() const;
    std::uint64_t getDatabaseTotalSize() const;
    std::uint64_t getFileStorageTotalSize() const;

    // The payload files' budget for trimming.
    std::uint64_t maximumCacheSizeInBytes() const;
    void setMaximumCacheSizeInBytes(std::uint64_t bytes);
    // Seconds between two sweeps of the clean-up timer, read when a timer is made.
    double cleanUpInterval() const noexcept { return m_cleanUpInterval.load(std::memory_order_relaxed); }
    void setCleanUpInterval(double seconds) noexcept
    {
        m_cleanUpInterval.store(seconds, std::memory_order_relaxed);
    }

    // Trims the payload files to the budget, oldest first, in the background (their rows stay; a
    // full read of such an entry then finds nothing and deletes the row).
    void curbUsedDiskSpace();
    // Makes the repeating clean-up timer on the main run loop when there is none. Main thread only.
    void startCleanUpTimer();

    // What the notification center and the timer call (main thread).
    void didBecomeActiveWithNotification(const Foundation::Notification& notification);
    void willResignActiveWithNotification(const Foundation::Notification& notification);
    void receivedMemoryWarningWithNotification(const Foundation::Notification& notification);
    void cleanUpTimerFiredWithTimer(Foundation::Timer& timer);

    // The running clean-up timer, if any. Main thread only.
    std::shared_ptr<Foundation::Timer> cleanUpTimer() const;

    // The layers, for tools and tests.
    const std::shared_ptr<CacheMemoryStorage>& memoryStorage() const noexcept;
    const std::shared_ptr<CacheControllerDatabase>& database() const noexcept;
    const std::shared_ptr<CacheControllerFileStorage>& fileStorage() const noexcept;

    // Blocks until every back-store operation issued so far has run (benchmarks, tests, a host that
    // is about to exit). Not from a block of the controller's own queue.
    void waitForBackgroundTasks() const;

    // What the controller shares with its queued work (internal).
    struct BackStore;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    CacheController(Token, std::string dbFileName, std::string fileName, Environment environment);

private:
    // What a row read back gives: the value (none: nothing), whether memory may keep it, and whether its
    // payload file was missing (the row then goes too).
    struct RowValue {
        std::shared_ptr<Cacheable> value;
        bool memoryMayKeep = true;
        bool payloadMissing = false;
    };
    // The one read of both get paths: a memory entry that `inMemory` accepts, else the row (through
    // `fromRow`) unless queued or refused work makes it stale; then the rolling refresh and the expiry
    // check, and memory keeps what it may.
    template<class InMemory, class FromRow>
    std::shared_ptr<Cacheable> lookUp(const std::string& key, InMemory&& inMemory, FromRow&& fromRow);

    void startUpCheck();
    void observeApplication(const std::shared_ptr<CacheController>& self);

    const std::shared_ptr<BackStore> m_backStore;
    std::weak_ptr<CacheController> m_self;
    std::atomic<double> m_cleanUpInterval { defaultCleanUpInterval };
    // Made, read and invalidated on the main thread only.
    std::shared_ptr<Foundation::Timer> m_cleanUpTimer;
    LazyDependency<OrvaneContracts::Application> m_application;
    Foundation::NotificationCenter& m_notificationCenter;
    // The screen's scale, at which payload images are read.
    const double m_screenScale;
};

} // namespace QVFrameworkCoreLogic
