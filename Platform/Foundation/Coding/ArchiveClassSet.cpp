/*
 * Maps archived names to decoders, where adding a name again overwrites its decoder.
 */
#include "Platform/Foundation/Coding/ArchiveClassSet.h"

namespace Foundation {

ArchiveClassSet& ArchiveClassSet::add(std::string archivedName, ArchiveDecoder decoder)
{
    m_decoders.insert_or_assign(std::move(archivedName), std::move(decoder));
    return *this;
}

// The pointer leads into the map, so it must not outlive the set.
const ArchiveDecoder* ArchiveClassSet::find(std::string_view archivedName) const
{
    auto found = m_decoders.find(archivedName);
    return found == m_decoders.end() ? nullptr : &found->second;
}

} // namespace Foundation
