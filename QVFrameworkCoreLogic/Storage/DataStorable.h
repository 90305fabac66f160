#pragma once

#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Files/UserDefaults.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// Stores and reads one keyed-archived object per key.
class DataStorable {
public:
    virtual ~DataStorable() = default;
    // The object archived under the key; nil for none.
    virtual Foundation::ArchiveValue getObjectForKey(const std::string& key) const = 0;
    // Archives the object under the key; never throws.
    virtual void saveObject(const Foundation::ArchiveValue& object, const std::string& key) = 0;
};

// The user defaults as DataStorable. getObjectForKey: the key's bytes unarchived safely (the class
// registry only), nil when they are absent, of another kind or unreadable. saveObject: the archive,
// without requiring secure coding; nil or an archiving failure is reported with "Failed to archive
// object: " and clears the key.
Foundation::ArchiveValue getObjectForKey(const Foundation::UserDefaults& defaults, const std::string& key);
void saveObject(
    Foundation::UserDefaults& defaults, const Foundation::ArchiveValue& object, const std::string& key);
// A DataStorable that forwards to the two operations above on `defaults`.
std::shared_ptr<DataStorable> dataStorable(std::shared_ptr<Foundation::UserDefaults> defaults);

} // namespace QVFrameworkCoreLogic
