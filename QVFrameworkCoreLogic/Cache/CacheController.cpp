#include "QVFrameworkCoreLogic/Cache/CacheController.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Runtime/Timer.h"
#include "Platform/UIKit/Application/ApplicationNotifications.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerBackStore.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include <exception>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

using Items = CacheMemoryStorage::Items;

constexpr const char* sharedDatabaseFileName = "centralcache.db";
constexpr const char* sharedFolderName = "QVCentralCacheController";

// Host code reaches the shared controller by its run-time name; the class has no other initialiser.
const Foundation::RuntimeClassRegistration s_cacheControllerRuntimeClass("QVCacheController",
    [] { return std::static_pointer_cast<Foundation::Object>(CacheController::sharedInstance()); });

bool isPayloadType(CacheItemType type)
{
    return type == CacheItemType::rawDataToFile || type == CacheItemType::image;
}

// Whether the item's value is what its type stores: a value a keyed archive holds for `serialized`,
// bytes for `rawDataToFile`, an image for `image`.
bool suitsItsType(const CacheItem& item)
{
    switch (item.cacheType()) {
    case CacheItemType::serialized:
        return item.archiveValue() != nullptr;
    case CacheItemType::rawDataToFile:
        return item.data() != nullptr;
    case CacheItemType::image:
        return item.image() != nullptr;
    }
    return false;
}

// The bytes of a payload entry's file: the raw data, or the image's PNG form.
std::optional<Foundation::Data> payloadBytes(const CacheItem& item)
{
    if (item.cacheType() == CacheItemType::rawDataToFile) {
        if (const auto* data = item.data())
            return *data;
        return std::nullopt;
    }
    if (auto image = item.image())
        return UIKit::pngData(*image);
    return std::nullopt;
}

// What the back store keeps of a value that had to be encoded on the caller's thread: its settings,
// its creation date and the bytes.
class EncodedEntry final : public Cacheable {
public:
    EncodedEntry(std::shared_ptr<CacheItemConfiguration> configuration, Foundation::Date creationDate)
        : m_configuration(std::move(configuration))
        , m_creationDate(creationDate)
    { }
    std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const override { return m_configuration; }
    Foundation::Date creationDate() const override { return m_creationDate; }
    void setCreationDate(Foundation::Date creationDate) override { m_creationDate = creationDate; }
    Foundation::Data encodedForm() const override { throw std::logic_error("encoded already"); }

private:
    std::shared_ptr<CacheItemConfiguration> m_configuration;
    Foundation::Date m_creationDate;
};

std::shared_ptr<CacheItemConfiguration> copyOf(const std::shared_ptr<CacheItemConfiguration>& configuration)
{
    return std::make_shared<CacheItemConfiguration>(
        configuration ? *configuration : CacheItemConfiguration());
}

// An entry as the queue writes it: a copy taken on the caller's thread, with its encoded form when
// that had to be made there too (`encoded` none and `encodingFailed` set: it could not be).
struct EntryCopy {
    std::shared_ptr<const Cacheable> entry;
    std::optional<Foundation::Data> encoded;
    bool encodingFailed = false;

    std::optional<Foundation::Data> encodedForm() const
    {
        if (encoded || encodingFailed)
            return encoded;
        return entry->encoded();
    }
};

EntryCopy copyForBackStore(const Cacheable& value)
{
    if (auto copy = value.snapshot())
        return { std::move(copy), std::nullopt, false };
    // Not copyable as a whole (it holds the caller's objects): its archive is the copy.
    EntryCopy result;
    result.encoded = value.encoded();
    result.encodingFailed = !result.encoded;
    auto configuration = copyOf(value.cacheConfiguration());
    if (const auto* item = dynamic_cast<const CacheItem*>(&value)) {
        // A CacheItem still, so that the row keeps its type; the value only where a file needs it.
        auto stand = CacheItem::create(isPayloadType(item->cacheType()) ? item->item() : CacheItem::Item {},
            configuration, item->cacheType());
        stand->setCreationDate(item->creationDate());
        result.entry = std::move(stand);
    } else {
        result.entry = std::make_shared<EncodedEntry>(configuration, value.creationDate());
    }
    return result;
}

// Queue work for a CacheItem: the payload file first, then the row, so that no row ever names a
// file that is not whole. A write that cannot complete takes the key's older row and file with it.
void writeItem(CacheController::BackStore& store, const std::string& key, const EntryCopy& copy)
{
    // Without a database nothing goes to disk, payload files included.
    if (!store.database->isOpen())
        return;
    const auto& entry = static_cast<const CacheItem&>(*copy.entry);
    auto old = store.rowLocation(key);
    auto data = copy.encodedForm();
    if (!data) {
        store.removeRow(key, old);
        return;
    }
    const auto& group = entry.cacheConfiguration()->groupName();
    bool payload = isPayloadType(entry.cacheType());
    // Held from the payload file to its row: until the row is committed, a sweep of another process
    // would take the file for an orphan.
    std::optional<Foundation::StoredFile::Lock> writing;
    if (payload)
        writing = store.files->lockForWriting();
    if (payload) {
        auto bytes = payloadBytes(entry);
        if (!bytes || !store.files->set(*bytes, key, group)) {
            store.removeRow(key, old);
            return;
        }
    }
    bool inserted = store.database->insert(entry, *data, key);
    if (inserted) {
        store.taken(key);
    } else {
        // The older row must not come back in its place: it goes, or is marked stale.
        if (store.database->removeCacheItem(key))
            store.taken(key);
        else
            store.notTaken(key);
        if (payload)
            store.files->removeFile(key, group);
    }
    if (old && isPayloadType(old->type)
        && !(inserted && payload && store.samePayloadFile(key, old->groupName, group)))
        store.files->removeFile(key, old->groupName);
}

// Queue work for any other Cacheable: the whole value goes into the row; no payload file is written,
// and an older one of the key goes.
void writeValue(CacheController::BackStore& store, const std::string& key, const EntryCopy& copy)
{
    if (!store.database->isOpen())
        return;
    auto old = store.rowLocation(key);
    auto data = copy.encodedForm();
    if (!data) {
        store.removeRow(key, old);
        return;
    }
    if (store.database->insert(*copy.entry, *data, key) || store.database->removeCacheItem(key))
        store.taken(key);
    else
        store.notTaken(key);
    if (old && isPayloadType(old->type))
        store.files->removeFile(key, old->groupName);
}

// Queue work of a whole wipe: every row, then every payload file. Rows the database did not delete are
// marked stale (their files go all the same).
void wipeBackStore(CacheController::BackStore& store)
{
    if (!store.database->removeAllCacheItems(std::nullopt))
        store.wipeNotTaken(std::nullopt);
    store.files->removeAllFiles(std::nullopt);
}

void storeInMemory(Items& items, const std::string& key, std::shared_ptr<Cacheable> value)
{
    auto configuration = value->cacheConfiguration();
    items.erase(key);
    if (configuration && configuration->retainInMemory())
        items.emplace(key, std::move(value));
}

// A read of the back store: its ledger ticket, given back however the read ends.
class BackStoreRead {
public:
    explicit BackStoreRead(CacheController::BackStore& store, CacheWriteLedger::ReadTicket ticket)
        : m_store(store)
        , m_ticket(ticket)
    { }
    ~BackStoreRead()
    {
        if (!m_finished)
            m_store.memory->withItems([&](Items&) { m_store.ledger.endRead(m_ticket); });
    }
    BackStoreRead(const BackStoreRead&) = delete;
    BackStoreRead& operator=(const BackStoreRead&) = delete;

    // Runs `body` under the memory lock with the read's verdict on the row, and ends the read.
    template<class Body>
    decltype(auto) finish(const std::string& key, const std::optional<std::string>& group, Body&& body)
    {
        return m_store.memory->withItems([&](Items& items) -> decltype(auto) {
            bool current = m_store.ledger.isCurrent(m_ticket, key, group);
            m_store.ledger.endRead(m_ticket);
            m_finished = true;
            return body(items, current);
        });
    }

private:
    CacheController::BackStore& m_store;
    CacheWriteLedger::ReadTicket m_ticket;
    bool m_finished = false;
};

} // namespace

const std::shared_ptr<CacheController>& CacheController::sharedInstance()
{
    static const auto* instance
        = new std::shared_ptr<CacheController>(create(sharedDatabaseFileName, sharedFolderName));
    return *instance;
}

std::shared_ptr<CacheController> CacheController::create(
    std::string dbFileName, std::string fileName, Environment environment)
{
    auto controller = std::make_shared<CacheController>(
        Token {}, std::move(dbFileName), std::move(fileName), std::move(environment));
    controller->m_self = controller;
    controller->observeApplication(controller);
    if (Dispatch::MainLoop::isMainThread()) {
        controller->startUpCheck();
    } else {
        Dispatch::Queue::main()->async([weak = std::weak_ptr(controller)] {
            if (auto self = weak.lock())
                self->startUpCheck();
        });
    }
    return controller;
}

CacheController::CacheController(Token, std::string dbFileName, std::string fileName, Environment environment)
    : m_backStore(std::make_shared<BackStore>(CacheControllerDatabase::create(std::move(dbFileName),
                                                  environment.cachesDirectory, environment.databaseOptions),
        CacheControllerFileStorage::create(std::move(fileName), environment.cachesDirectory),
        environment.queue))
    , m_application(OrvaneContracts::ServiceIdentifier::default_,
          environment.services ? environment.services : Services::default_())
    , m_notificationCenter(environment.notificationCenter ? *environment.notificationCenter
                                                          : Foundation::NotificationCenter::defaultCenter())
    // Read once, here: an image read on another thread must never wait for the main queue (which may
    // be waiting for that thread). Off the main thread the screen stand-in is read directly, which is
    // safe from any thread.
    , m_screenScale(Dispatch::MainLoop::isMainThread() ? IdiomTools::scale() : UIKit::Screen::main()->scale())
{
    // The payload files of rows lost with a rebuilt file are orphans: swept after the work queued so far.
    m_backStore->database->setRebuildHandler([weak = std::weak_ptr<BackStore>(m_backStore)] {
        if (auto store = weak.lock())
            store->enqueueUnmarked(
                [](BackStore& backStore) { backStore.files->removeFilesWithoutRows(*backStore.database); });
    });
    m_backStore->database->openDatabase();
    m_backStore->adoptKeysLeftStale();
    m_backStore->files->createBaseFolderIfNeeded();
    // Before the first write: what writers that were killed left (half-written payloads, payloads whose
    // row never came) never lingers; a file written since the file layer was made is never taken.
    m_backStore->enqueueUnmarked(
        [](BackStore& backStore) { backStore.files->removeFilesLeftBehind(*backStore.database); });
}

CacheController::~CacheController()
{
    m_notificationCenter.removeObserver(static_cast<const void*>(this));
    if (m_cleanUpTimer)
        m_cleanUpTimer->invalidate();
}

void CacheController::observeApplication(const std::shared_ptr<CacheController>& self)
{
    // Held weakly by the center; the destructor removes the registrations.
    auto observer = std::static_pointer_cast<void>(self);
    CacheController* controller = self.get();
    m_notificationCenter.addObserver(
        observer,
        [controller](const Foundation::Notification& notification) {
            controller->didBecomeActiveWithNotification(notification);
        },
        UIKit::ApplicationDidBecomeActiveNotification, nullptr);
    m_notificationCenter.addObserver(
        observer,
        [controller](const Foundation::Notification& notification) {
            controller->willResignActiveWithNotification(notification);
        },
        UIKit::ApplicationWillResignActiveNotification, nullptr);
    m_notificationCenter.addObserver(
        observer,
        [controller](const Foundation::Notification& notification) {
            controller->receivedMemoryWarningWithNotification(notification);
        },
        UIKit::ApplicationDidReceiveMemoryWarningNotification, nullptr);
}

void CacheController::set(std::shared_ptr<CacheItem> item, const std::string& key)
{
    if (key.empty() || !item || !suitsItsType(*item))
        return;
    // Copied here, before the caller can change it again.
    auto configuration = item->cacheConfiguration();
    bool toBackStore = configuration && configuration->retainInBackStore();
    std::optional<EntryCopy> copy;
    if (toBackStore)
        copy = copyForBackStore(*item);
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        storeInMemory(items, key, item);
        auto sequence = store.ledger.issueForKey(key);
        if (copy) {
            store.enqueue(sequence,
                [key, copy = std::move(*copy)](BackStore& backStore) { writeItem(backStore, key, copy); });
        } else {
            // Kept out of the back store: an older row of the key must not come back in its place.
            store.enqueue(sequence, [key](BackStore& backStore) {
                if (backStore.database->isOpen())
                    backStore.removeRow(key, backStore.rowLocation(key));
            });
        }
    });
}

void CacheController::set(std::shared_ptr<Cacheable> value, const std::string& key)
{
    if (key.empty() || !value)
        return;
    auto configuration = value->cacheConfiguration();
    bool toBackStore = configuration && configuration->retainInBackStore();
    std::optional<EntryCopy> copy;
    if (toBackStore)
        copy = copyForBackStore(*value);
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        storeInMemory(items, key, value);
        auto sequence = store.ledger.issueForKey(key);
        if (copy) {
            store.enqueue(sequence,
                [key, copy = std::move(*copy)](BackStore& backStore) { writeValue(backStore, key, copy); });
        } else {
            store.enqueue(sequence, [key](BackStore& backStore) {
                if (backStore.database->isOpen())
                    backStore.removeRow(key, backStore.rowLocation(key));
            });
        }
    });
}

void CacheController::removeCacheItem(const std::string& key)
{
    if (key.empty())
        return;
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        items.erase(key);
        store.issueRemoval(key);
    });
}

template<class InMemory, class FromRow>
std::shared_ptr<Cacheable> CacheController::lookUp(
    const std::string& key, InMemory&& inMemory, FromRow&& fromRow)
{
    if (key.empty())
        return nullptr;
    auto& store = *m_backStore;
    std::shared_ptr<Cacheable> found;
    std::optional<CacheWriteLedger::ReadTicket> ticket;
    bool inMemoryHit = store.memory->withItems([&](Items& items) {
        if (auto entry = items.find(key); entry != items.end() && inMemory(*entry->second)) {
            if (store.refresh(items, key, *entry->second))
                found = entry->second;
            return true;
        }
        ticket = store.ledger.beginRead();
        // Queued work on the key will change its row: there is nothing to read until it has run.
        if (!store.ledger.isCurrent(*ticket, key, std::nullopt)) {
            store.ledger.endRead(*ticket);
            ticket.reset();
        }
        return false;
    });
    if (inMemoryHit || !ticket)
        return found;

    BackStoreRead read(store, *ticket);
    auto data = store.database->getData(key);
    if (!data)
        return nullptr;
    RowValue row;
    try {
        row = fromRow(*data);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!row.value || !row.value->cacheConfiguration())
        return nullptr;
    auto group = row.value->cacheConfiguration()->groupName();
    return read.finish(key, group, [&](Items& items, bool current) -> std::shared_ptr<Cacheable> {
        if (!current)
            return nullptr;
        if (row.payloadMissing) {
            store.issueRemoval(key);
            return nullptr;
        }
        if (!store.refresh(items, key, *row.value))
            return nullptr;
        if (row.memoryMayKeep && row.value->cacheConfiguration()->retainInMemory())
            storeInMemory(items, key, row.value);
        return row.value;
    });
}

std::shared_ptr<CacheItem> CacheController::getCacheItem(const std::string& key)
{
    return getCacheItem(key, true);
}

std::shared_ptr<CacheItem> CacheController::getCacheItem(const std::string& key, bool loadData)
{
    auto isItem = [](const Cacheable& entry) { return dynamic_cast<const CacheItem*>(&entry) != nullptr; };
    auto fromRow = [&](const Foundation::Data& data) {
        RowValue row;
        auto item = CacheItem::fromEncodedForm(data);
        if (!item)
            return row;
        bool payload = isPayloadType(item->cacheType());
        if (payload && loadData) {
            if (auto bytes = m_backStore->files->getData(key, item->cacheConfiguration()->groupName())) {
                if (item->cacheType() == CacheItemType::rawDataToFile)
                    item->setItem(Foundation::ArchiveValue(std::move(*bytes)));
                else
                    item->setItem(UIKit::imageWithData(*bytes, m_screenScale));
            }
            // Its file was trimmed or deleted: the row goes too.
            row.payloadMissing = !item->hasItem();
        }
        // Memory never holds a payload entry without its value.
        row.memoryMayKeep = !payload || item->hasItem();
        row.value = std::move(item);
        return row;
    };
    // In memory as a CacheItem, it is given with its value: no payload file is read for it.
    return std::static_pointer_cast<CacheItem>(lookUp(key, isItem, fromRow));
}

std::shared_ptr<Cacheable> CacheController::get(const CacheableType& type, const std::string& key)
{
    auto isOfType = [&](const Cacheable& entry) { return type.isInstance(entry); };
    auto fromRow = [&](const Foundation::Data& data) {
        RowValue row;
        row.value = type.decode(data);
        const auto* item = dynamic_cast<const CacheItem*>(row.value.get());
        // This path reads no payload file, so such an entry has no value and stays out of memory.
        row.memoryMayKeep = !(item && isPayloadType(item->cacheType()));
        return row;
    };
    return lookUp(key, isOfType, fromRow);
}

void CacheController::wipeCompleteCache()
{
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        items.clear();
        store.enqueue(store.ledger.issueForAll(), [](BackStore& backStore) { wipeBackStore(backStore); });
    });
}

void CacheController::wipeCompleteCache(const std::string& group)
{
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        std::erase_if(items, [&](const Items::value_type& entry) {
            auto configuration = entry.second->cacheConfiguration();
            return configuration && configuration->groupName() == group;
        });
        store.enqueue(store.ledger.issueForGroup(group), [group](BackStore& backStore) {
            if (!group.empty()) {
                if (!backStore.database->removeAllCacheItems(group))
                    backStore.wipeNotTaken(group);
                backStore.files->removeAllFiles(group);
                return;
            }
            // The empty group's files lie in the base folder beside those of entries without a group:
            // they go by key, after their rows.
            auto rows = backStore.database->cacheItems(group);
            if (!backStore.database->removeAllCacheItems(group))
                backStore.wipeNotTaken(group);
            for (const auto& row : rows.value_or(std::vector<CacheControllerDatabase::CacheItemKey> {}))
                backStore.files->removeFile(row.key, row.groupName);
        });
    });
}

void CacheController::removeAllItemsFromBackStore()
{
    auto& store = *m_backStore;
    store.memory->withItems([&](Items&) {
        store.enqueue(store.ledger.issueForAll(), [](BackStore& backStore) { wipeBackStore(backStore); });
    });
}

std::uint64_t CacheController::getBackStoreTotalSize() const
{
    return getDatabaseTotalSize() + getFileStorageTotalSize();
}

std::uint64_t CacheController::getDatabaseTotalSize() const
{
    return m_backStore->database->getDatabaseSize();
}

std::uint64_t CacheController::getFileStorageTotalSize() const
{
    return m_backStore->files->getTotalSize();
}

std::uint64_t CacheController::maximumCacheSizeInBytes() const
{
    return m_backStore->maximumCacheSizeInBytes.wrappedValue();
}

void CacheController::setMaximumCacheSizeInBytes(std::uint64_t bytes)
{
    m_backStore->maximumCacheSizeInBytes.setWrappedValue(bytes);
}

const std::shared_ptr<CacheMemoryStorage>& CacheController::memoryStorage() const noexcept
{
    return m_backStore->memory;
}

const std::shared_ptr<CacheControllerDatabase>& CacheController::database() const noexcept
{
    return m_backStore->database;
}

const std::shared_ptr<CacheControllerFileStorage>& CacheController::fileStorage() const noexcept
{
    return m_backStore->files;
}

void CacheController::waitForBackgroundTasks() const
{
    m_backStore->queue->sync([] {});
}

} // namespace QVFrameworkCoreLogic
