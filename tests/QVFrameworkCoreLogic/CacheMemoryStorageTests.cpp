/*
 * Checks that the memory table holds one shared entry per key and can be used from several
 * threads. Access goes through withItems, which runs a function on the table; lookUp copies the
 * pointer out inside that call, so no iterator outlives it.
 */
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CacheMemoryStorage.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;

namespace {

std::shared_ptr<CacheItem> entry(bool retainInMemory)
{
    auto item = CacheItem::create();
    item->cacheConfiguration()->setRetainInMemory(retainInMemory);
    return item;
}

std::shared_ptr<Cacheable> lookUp(CacheMemoryStorage& storage, const std::string& key)
{
    return storage.withItems([&](CacheMemoryStorage::Items& items) -> std::shared_ptr<Cacheable> {
        auto found = items.find(key);
        return found == items.end() ? nullptr : found->second;
    });
}

} // namespace

TEST(CacheMemoryStorage, SetReplacesTheKeysEntryAndKeepsOnlyWhatStaysInMemory)
{
    CacheMemoryStorage storage;
    auto first = entry(true);
    storage.set(first, "k");
    // The very object is kept, not a copy.
    EXPECT_EQ(lookUp(storage, "k"), first);

    auto second = entry(true);
    storage.set(second, "k");
    EXPECT_EQ(lookUp(storage, "k"), second);

    // An entry that does not stay in memory still drops the older one.
    storage.set(entry(false), "k");
    EXPECT_EQ(lookUp(storage, "k"), nullptr);
    EXPECT_EQ(storage.withItems([](CacheMemoryStorage::Items& items) { return items.size(); }), 0u);
}

TEST(CacheMemoryStorage, TheTableIsUsedUnderItsLock)
{
    CacheMemoryStorage storage;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The thread number is copied, because the loop goes on changing it. Even threads store
        // entries that stay, odd ones store entries that just drop the key's older one.
        threads.emplace_back([&, thread] {
            for (int index = 0; index < 200; ++index) {
                std::string key = std::to_string(index % 20);
                storage.set(entry(thread % 2 == 0), key);
                storage.withItems(
                    [&](CacheMemoryStorage::Items& items) { items.erase(std::to_string(index % 7)); });
                lookUp(storage, key);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Keys run from "0" to "19", so 20 is the upper bound; the exact number depends on how the
    // threads interleave.
    EXPECT_LE(storage.withItems([](CacheMemoryStorage::Items& items) { return items.size(); }), 20u);
}
