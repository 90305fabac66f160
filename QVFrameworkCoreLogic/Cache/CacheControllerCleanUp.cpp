// The cache controller's housekeeping: the expiry sweep, the clean-up timer, the application's
// lifecycle notifications, the memory warning and disk trimming.
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/Timer.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerBackStore.h"

#include <vector>

namespace QVFrameworkCoreLogic {

namespace {
using Items = CacheMemoryStorage::Items;
} // namespace

void CacheController::wipeCompleteExpiredCache()
{
    auto& store = *m_backStore;
    store.memory->withItems([&](Items& items) {
        // Every expired entry leaves memory, whatever its auto-expiration flag.
        Foundation::Date now = CacheClock::now();
        std::erase_if(items, [&](const Items::value_type& entry) { return entry.second->isExpired(now); });
        // No mark: reads check expiry themselves. (A rolling entry that a read refreshes meanwhile
        // lives on in memory, as it would had the read come first.)
        store.enqueueUnmarked([](BackStore& backStore) {
            auto& database = *backStore.database;
            // Only the files of the rows that go: an expired entry that does not expire by itself keeps
            // its row and its payload, as its configuration asks.
            std::vector<CacheControllerDatabase::CacheItemKey> payloads
                = database.getAutoExpiringExpiredCacheItems(CacheItemType::image);
            auto rawData = database.getAutoExpiringExpiredCacheItems(CacheItemType::rawDataToFile);
            payloads.insert(payloads.end(), rawData.begin(), rawData.end());
            // Rows before their files, as every removal does.
            database.removeExpiredCacheItems();
            for (const auto& row : payloads)
                backStore.files->removeFile(row.key, row.groupName);
        });
    });
}

void CacheController::curbUsedDiskSpace()
{
    // On the queue, after every write issued before it, so that no file of a write in progress is
    // taken for an orphan.
    m_backStore->enqueueUnmarked([](BackStore& backStore) {
        backStore.files->curbUsedDiskSpace(
            backStore.maximumCacheSizeInBytes.wrappedValue(), *backStore.database);
    });
}

void CacheController::receivedMemoryWarningWithNotification(const Foundation::Notification&)
{
    // Memory only: the rows and files stay, so back-store entries come back on their next read.
    m_backStore->memory->withItems([](Items& items) {
        std::erase_if(items, [](const Items::value_type& entry) {
            auto configuration = entry.second->cacheConfiguration();
            return configuration && configuration->expireOnMemoryWarning();
        });
    });
}

void CacheController::startUpCheck()
{
    Dispatch::MainActor::preconditionIsolated();
    if (m_application.wrappedValue()->applicationState() != UIKit::ApplicationState::active)
        return;
    wipeCompleteExpiredCache();
    startCleanUpTimer();
}

void CacheController::startCleanUpTimer()
{
    Dispatch::MainActor::preconditionIsolated();
    if (m_cleanUpTimer)
        return;
    m_cleanUpTimer = Foundation::Timer::scheduledTimer(
        cleanUpInterval(), true, [weak = m_self](Foundation::Timer& timer) {
            if (auto self = weak.lock())
                self->cleanUpTimerFiredWithTimer(timer);
        });
}

void CacheController::didBecomeActiveWithNotification(const Foundation::Notification&)
{
    // A timer already running keeps its period.
    wipeCompleteExpiredCache();
    startCleanUpTimer();
}

void CacheController::willResignActiveWithNotification(const Foundation::Notification&)
{
    Dispatch::MainActor::preconditionIsolated();
    if (!m_cleanUpTimer)
        return;
    m_cleanUpTimer->invalidate();
    m_cleanUpTimer.reset();
}

void CacheController::cleanUpTimerFiredWithTimer(Foundation::Timer&)
{
    wipeCompleteExpiredCache();
}

std::shared_ptr<Foundation::Timer> CacheController::cleanUpTimer() const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_cleanUpTimer;
}

} // namespace QVFrameworkCoreLogic
