#pragma once

#include "Platform/Security/ItemStore.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Security {

// A keychain that lives in memory only, for tests: the same checks and statuses as the file store.
class MemoryItemStore final : public ItemStore {
public:
    static std::shared_ptr<MemoryItemStore> create();

    // Every stored item, in the order added.
    std::vector<GenericPassword> items() const;

protected:
    OSStatus insertItem(const GenericPassword& item) override;
    OSStatus updateItems(
        const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes) override;
    CopyResult copyFirstItem(const GenericPasswordQuery& query) override;
    OSStatus deleteItems(const GenericPasswordQuery& query) override;

private:
    MemoryItemStore() = default;

    mutable std::mutex m_mutex;
    std::vector<GenericPassword> m_items;
};

} // namespace Security
