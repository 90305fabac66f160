#pragma once

#include "Platform/Security/GenericPassword.h"
#include "Platform/Security/Status.h"

#include <memory>
#include <optional>

namespace Security {

// A keychain: generic-password items, added, updated, read and deleted with the platform's statuses.
// Like the platform it refuses a synchronizable item with a this-device-only access level
// (errSecParam), reports an existing item on add (errSecDuplicateItem) and a missing one on update,
// read and delete (errSecItemNotFound). Thread-safe.
class ItemStore {
public:
    struct CopyResult {
        OSStatus status = errSecItemNotFound;
        std::optional<GenericPassword> item;
    };

    // The user's keychain: a FileItemStore in the user's data directory, opened on first use.
    static std::shared_ptr<ItemStore> defaultStore();

    virtual ~ItemStore() = default;
    ItemStore(const ItemStore&) = delete;
    ItemStore& operator=(const ItemStore&) = delete;

    OSStatus add(const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes);
    // Changes every matching item.
    OSStatus update(const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes);
    // The first matching item, with its data.
    CopyResult copyMatching(const GenericPasswordQuery& query);
    // Deletes every matching item.
    OSStatus delete_(const GenericPasswordQuery& query);

protected:
    ItemStore() = default;

    // Storage, after the checks: insert (errSecDuplicateItem when the item exists), change, read and
    // delete the matching items.
    virtual OSStatus insertItem(const GenericPassword& item) = 0;
    virtual OSStatus updateItems(
        const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes)
        = 0;
    virtual CopyResult copyFirstItem(const GenericPasswordQuery& query) = 0;
    virtual OSStatus deleteItems(const GenericPasswordQuery& query) = 0;

    static bool matches(const GenericPasswordQuery& query, const GenericPassword& item);
};

} // namespace Security
