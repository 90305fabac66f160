#include "QVFrameworkCoreLogic/Cache/CacheControllerBackStore.h"

#include "Platform/Foundation/Runtime/UUID.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

#include <exception>
#include <utility>
#include <vector>

namespace QVFrameworkCoreLogic {

namespace {

bool isBackStorePayloadType(CacheItemType type)
{
    return type == CacheItemType::rawDataToFile || type == CacheItemType::image;
}

// A queued block must not throw (the queue would stop the program); the layers swallow their own
// errors, so what could still come is a failed allocation. The operation is then given up.
void runWork(CacheController::BackStore& store, const CacheController::BackStore::Work& work)
{
    try {
        work(store);
    } catch (const std::exception&) { }
}

} // namespace

CacheController::BackStore::BackStore(std::shared_ptr<CacheControllerDatabase> database,
    std::shared_ptr<CacheControllerFileStorage> fileStorage, std::shared_ptr<Dispatch::Queue> queue)
    : memory(CacheMemoryStorage::create())
    , database(std::move(database))
    , files(std::move(fileStorage))
    // The order of the work is what keeps removed entries removed: only a serial queue will do.
    , queue(queue && queue->attributes() == Dispatch::Queue::Attributes::serial
              ? std::move(queue)
              : Dispatch::Queue::create("corelogic.cache"))
    , maximumCacheSizeInBytes(defaultMaximumCacheSizeInBytes, Foundation::UUID().uuidString())
{ }

void CacheController::BackStore::enqueue(CacheWriteLedger::Sequence sequence, Work work)
{
    queue->async([self = shared_from_this(), sequence, work = std::move(work)] {
        runWork(*self, [](BackStore& store) { store.settle(); });
        self->running = sequence;
        runWork(*self, work);
        self->running = 0;
        self->memory->withItems([&](Items&) { self->ledger.completed(sequence); });
    });
}

void CacheController::BackStore::enqueueUnmarked(Work work)
{
    queue->async([self = shared_from_this(), work = std::move(work)] {
        runWork(*self, [](BackStore& store) { store.settle(); });
        runWork(*self, work);
    });
}

void CacheController::BackStore::taken(const std::string& key)
{
    memory->withItems([&](Items&) { ledger.keyTaken(key, running); });
    database->recordTaken(key);
}

void CacheController::BackStore::notTaken(const std::string& key)
{
    memory->withItems([&](Items&) { ledger.keyNotTaken(key, running); });
    unsettled = true;
    // For the next process too: the record needs no new room.
    database->recordNotTaken({ key });
}

void CacheController::BackStore::adoptKeysLeftStale()
{
    auto keys = database->takeKeysLeftStale();
    if (keys.empty())
        return;
    memory->withItems([&](Items&) {
        for (const auto& key : keys)
            ledger.keyNotTaken(key, 0);
    });
    unsettled = true;
}

void CacheController::BackStore::wipeNotTaken(const std::optional<std::string>& group)
{
    if (!database->isOpen())
        return;
    auto rows = group ? database->cacheItems(*group) : database->allCacheItems();
    memory->withItems([&](Items&) {
        if (!rows) {
            // Nothing to retry by key: those rows stay stale for the life of the process.
            if (group)
                ledger.groupNotTaken(*group, running);
            else
                ledger.allNotTaken(running);
            return;
        }
        for (const auto& row : *rows)
            ledger.keyNotTaken(row.key, running);
    });
    if (!rows) {
        // The next open cannot tell those rows from the others: it drops them all.
        database->recordEveryRowNotTaken();
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(rows->size());
    for (const auto& row : *rows)
        keys.push_back(row.key);
    database->recordNotTaken(keys);
    unsettled = unsettled || !rows->empty();
}

void CacheController::BackStore::settle()
{
    if (!unsettled)
        return;
    database->recoverSpace();
    auto keys = memory->withItems([&](Items&) { return ledger.staleKeys(); });
    for (const auto& key : keys) {
        bool stale = memory->withItems([&](Items&) { return ledger.isStale(key, std::nullopt); });
        if (!stale)
            continue;
        // The row goes; its payload file (if any) went with the operation that left it stale.
        if (!database->removeCacheItem(key))
            return;
        memory->withItems([&](Items&) { ledger.keyTaken(key, ledger.lastIssued()); });
        database->recordTaken(key);
    }
    unsettled = false;
    database->recordSettled();
    // What the removals wrote goes into the file too: the log ends as small as the disk allows.
    database->emptyLog();
}

void CacheController::BackStore::issueRemoval(const std::string& key)
{
    enqueue(ledger.issueForKey(key), [key](BackStore& store) {
        if (store.database->isOpen())
            store.removeRow(key, store.rowLocation(key));
    });
}

bool CacheController::BackStore::refresh(Items& items, const std::string& key, Cacheable& value)
{
    auto configuration = value.cacheConfiguration();
    if (!configuration)
        return false;
    // The refresh comes first, so that a rolling entry read after its age is still given.
    Foundation::Date now = CacheClock::now();
    if (configuration->rollingExpiration()) {
        value.setCreationDate(now);
        if (configuration->retainInBackStore())
            enqueueUnmarked([key, now](BackStore& store) { store.database->updateTimestamp(now, key); });
    }
    if (configuration->autoExpiration() && value.isExpired(now)) {
        // The row and the payload file stay for the sweep.
        items.erase(key);
        return false;
    }
    return true;
}

std::optional<CacheController::BackStore::RowLocation> CacheController::BackStore::rowLocation(
    const std::string& key)
{
    auto type = database->getCacheType(key);
    if (!type)
        return std::nullopt;
    RowLocation location { *type, std::nullopt };
    if (isBackStorePayloadType(*type))
        location.groupName = database->getGroupName(key);
    return location;
}

bool CacheController::BackStore::removeRow(const std::string& key, const std::optional<RowLocation>& location)
{
    // The row before its file: a crash in between leaves a file without a row (trimming deletes
    // those), never a row without its file. A row that stays is stale; its file goes all the same,
    // so that no read finds the old payload.
    bool removed = database->removeCacheItem(key);
    if (location && isBackStorePayloadType(location->type))
        files->removeFile(key, location->groupName);
    if (removed)
        taken(key);
    else
        notTaken(key);
    return removed;
}

bool CacheController::BackStore::samePayloadFile(const std::string& key,
    const std::optional<std::string>& left, const std::optional<std::string>& right) const
{
    return files->filePath(key, left) == files->filePath(key, right);
}

} // namespace QVFrameworkCoreLogic
