#pragma once

// The part of the cache controller that its queued work shares with it. Internal to the controller's
// sources.

#include "Platform/Dispatch/Queue.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Cache/CacheWriteLedger.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// The layers, the serial queue and the ledger of queued work. Queued blocks hold it, not the
// controller, so that a controller released with work still queued loses none of it.
struct CacheController::BackStore : std::enable_shared_from_this<CacheController::BackStore> {
    using Items = CacheMemoryStorage::Items;
    using Work = std::function<void(BackStore&)>;

    // Where a row's payload file lives, as the row says.
    struct RowLocation {
        CacheItemType type;
        std::optional<std::string> groupName;
    };

    BackStore(std::shared_ptr<CacheControllerDatabase> database,
        std::shared_ptr<CacheControllerFileStorage> fileStorage, std::shared_ptr<Dispatch::Queue> queue);

    // Queue an operation that the ledger has marked as `sequence`. Called with the memory lock held,
    // so that the mark, the memory change and the queue's order agree.
    void enqueue(CacheWriteLedger::Sequence sequence, Work work);
    // Queue work that changes no entry a read could hand out (timestamps, sweeps, trimming).
    void enqueueUnmarked(Work work);
    // Marks and queues the removal of the key's row and payload file. Memory lock held.
    void issueRemoval(const std::string& key);

    // Under the memory lock, for an entry being handed out: the rolling refresh (and its queued
    // timestamp), then the expiry check, which drops an expired auto-expiring entry from memory.
    // Whether the entry may be handed out.
    bool refresh(Items& items, const std::string& key, Cacheable& value);

    // Queue work: the row's type and group; deleting the row and then its payload file (whether the
    // row went: when it did not, the key is marked stale).
    std::optional<RowLocation> rowLocation(const std::string& key);
    bool removeRow(const std::string& key, const std::optional<RowLocation>& location);
    // Queue work, reporting to the ledger what the back store did with the running operation's key:
    // it took it (the row is what the caller last asked for) or not (an older row may be left).
    void taken(const std::string& key);
    void notTaken(const std::string& key);
    // Queue work after a wipe of the group (none: of everything) that the database did not take: its
    // rows are marked stale, one by one when they can be listed.
    void wipeNotTaken(const std::optional<std::string>& group);
    // At construction, before any read: the rows that earlier controllers (of this process or another)
    // left stale, as the database's record gave them, are stale here too until removed.
    void adoptKeysLeftStale();
    // Queue work, before each operation: the rows that earlier operations left stale are removed as
    // soon as the disk takes it (oldest first, stopping at the first that fails), and a log that grew
    // while the disk was full gives its space back.
    void settle();
    bool samePayloadFile(const std::string& key, const std::optional<std::string>& left,
        const std::optional<std::string>& right) const;

    const std::shared_ptr<CacheMemoryStorage> memory;
    const std::shared_ptr<CacheControllerDatabase> database;
    const std::shared_ptr<CacheControllerFileStorage> files;
    const std::shared_ptr<Dispatch::Queue> queue;
    Synchronized<std::uint64_t> maximumCacheSizeInBytes;
    // Guarded by the memory lock.
    CacheWriteLedger ledger;
    // Used on the queue only: the marked operation running, and whether stale rows wait for removal.
    CacheWriteLedger::Sequence running = 0;
    bool unsettled = false;
};

} // namespace QVFrameworkCoreLogic
