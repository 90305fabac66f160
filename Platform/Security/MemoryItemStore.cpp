/*
 * Keeps items in a vector and searches it linearly. One mutex is held for the whole of each
 * operation, so a check and the change that follows it are a single step to other threads.
 */
#include "Platform/Security/MemoryItemStore.h"

#include <algorithm>

namespace Security {

std::shared_ptr<MemoryItemStore> MemoryItemStore::create()
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<MemoryItemStore>(new MemoryItemStore());
}

std::vector<GenericPassword> MemoryItemStore::items() const
{
    std::lock_guard guard(m_mutex);
    return m_items;
}

OSStatus MemoryItemStore::insertItem(const GenericPassword& item)
{
    std::lock_guard guard(m_mutex);
    // Groups are compared exactly here, not through matches, so the same account may exist once in
    // each group.
    bool exists = std::any_of(m_items.begin(), m_items.end(), [&](const GenericPassword& stored) {
        return stored.service == item.service && stored.account == item.account
            && stored.accessGroup == item.accessGroup && stored.synchronizable == item.synchronizable;
    });
    if (exists)
        return errSecDuplicateItem;
    m_items.push_back(item);
    return errSecSuccess;
}

OSStatus MemoryItemStore::updateItems(
    const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes)
{
    std::lock_guard guard(m_mutex);
    bool found = false;
    // The loop goes on after a match, since a query without a group can match items in several.
    // With neither attribute set, a match still gives success.
    for (auto& item : m_items) {
        if (!matches(query, item))
            continue;
        found = true;
        if (attributes.valueData)
            item.valueData = *attributes.valueData;
        if (attributes.accessible)
            item.accessible = *attributes.accessible;
    }
    return found ? errSecSuccess : errSecItemNotFound;
}

ItemStore::CopyResult MemoryItemStore::copyFirstItem(const GenericPasswordQuery& query)
{
    std::lock_guard guard(m_mutex);
    for (const auto& item : m_items) {
        if (matches(query, item))
            return { errSecSuccess, item };
    }
    return { errSecItemNotFound, std::nullopt };
}

OSStatus MemoryItemStore::deleteItems(const GenericPasswordQuery& query)
{
    std::lock_guard guard(m_mutex);
    // Erasing keeps the order of the remaining items, on which copyFirstItem relies to give the
    // oldest match.
    auto removed = std::erase_if(m_items, [&](const GenericPassword& item) { return matches(query, item); });
    return removed > 0 ? errSecSuccess : errSecItemNotFound;
}

} // namespace Security
