#pragma once

#include "Platform/Foundation/Coding/ArchiveDecoder.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace Foundation {

// Archived class names with the decoder each is built by: an unarchiver's allow-list, or a call's
// type mapping (an archived name read as another class).
class ArchiveClassSet {
public:
    ArchiveClassSet() = default;

    // T under its own archived name.
    template<ArchivableClass T> ArchiveClassSet& add()
    {
        return add(T::archiveClass().name, archiveDecoder<T>());
    }
    // T under another archived name (a class that was renamed or no longer exists).
    template<ArchivableClass T> ArchiveClassSet& add(std::string archivedName)
    {
        return add(std::move(archivedName), archiveDecoder<T>());
    }
    ArchiveClassSet& add(std::string archivedName, ArchiveDecoder decoder);

    const ArchiveDecoder* find(std::string_view archivedName) const;
    bool contains(std::string_view archivedName) const { return find(archivedName) != nullptr; }
    bool empty() const { return m_decoders.empty(); }

private:
    std::map<std::string, ArchiveDecoder, std::less<>> m_decoders;
};

} // namespace Foundation
