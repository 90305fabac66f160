#include "QVFrameworkCoreLogic/Cache/CacheControllerBackStore.h"

#include "Platform/Foundation/UUID.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

#include <exception>
#include <utility>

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
        runWork(*self, work);
        self->memory->withItems([&](Items&) { self->ledger.completed(sequence); });
    });
}

void CacheController::BackStore::enqueueUnmarked(Work work)
{
    queue->async([self = shared_from_this(), work = std::move(work)] { runWork(*self, work); });
}

void CacheController::BackStore::issueRemoval(const std::string& key)
{
    enqueue(
        ledger.issueForKey(key), [key](BackStore& store) { store.removeRow(key, store.rowLocation(key)); });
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

void CacheController::BackStore::removeRow(const std::string& key, const std::optional<RowLocation>& location)
{
    // The row before its file: a crash in between leaves a file without a row (trimming deletes
    // those), never a row without its file.
    database->removeCacheItem(key);
    if (location && isBackStorePayloadType(location->type))
        files->removeFile(key, location->groupName);
}

bool CacheController::BackStore::samePayloadFile(const std::string& key,
    const std::optional<std::string>& left, const std::optional<std::string>& right) const
{
    return files->filePath(key, left) == files->filePath(key, right);
}

} // namespace QVFrameworkCoreLogic
