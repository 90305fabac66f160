/*
 * Checks keychain requests, then hands them to the storage virtuals that a subclass supplies.
 * Adding and updating refuse a bad combination before storage is reached, while reading and
 * deleting pass straight through.
 */
#include "Platform/Security/ItemStore.h"

#include "Platform/Security/FileItemStore.h"

namespace Security {

namespace {

// An absent access level passes: an update without one leaves the stored level as it is.
bool refused(bool synchronizable, const std::optional<Accessibility>& accessible)
{
    return synchronizable && accessible && isThisDeviceOnly(*accessible);
}

} // namespace

std::shared_ptr<ItemStore> ItemStore::defaultStore()
{
    // Never destroyed: threads may still use the keychain while the process exits.
    static const auto* store
        = new std::shared_ptr<ItemStore>(FileItemStore::open(FileItemStore::defaultDirectory()));
    // The static keeps its own reference, so callers dropping their copies cannot destroy the
    // store.
    return *store;
}

OSStatus ItemStore::add(const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes)
{
    if (refused(query.synchronizable, attributes.accessible))
        return errSecParam;
    // An absent group becomes the empty text, so two adds without a group name the same item.
    GenericPassword item { query.service, query.account, query.accessGroup.value_or(std::string()),
        query.synchronizable, attributes.accessible.value_or(Accessibility::whenUnlocked),
        attributes.valueData.value_or(Foundation::Data()) };
    return insertItem(item);
}

OSStatus ItemStore::update(const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes)
{
    if (refused(query.synchronizable, attributes.accessible))
        return errSecParam;
    return updateItems(query, attributes);
}

ItemStore::CopyResult ItemStore::copyMatching(const GenericPasswordQuery& query)
{
    return copyFirstItem(query);
}

OSStatus ItemStore::delete_(const GenericPasswordQuery& query)
{
    return deleteItems(query);
}

bool ItemStore::matches(const GenericPasswordQuery& query, const GenericPassword& item)
{
    // A query without a group matches an item in group "a"; one with the empty text does not.
    return item.service == query.service && item.account == query.account
        && item.synchronizable == query.synchronizable
        && (!query.accessGroup || *query.accessGroup == item.accessGroup);
}

} // namespace Security
