/*
 * Guards one process-wide class set with a mutex, taken for each registration and lookup.
 */
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"

namespace Foundation {

ArchiveClassRegistry& ArchiveClassRegistry::shared()
{
    // Allocated and never deleted, so it stays usable while other statics are destroyed at exit.
    static ArchiveClassRegistry* registry = new ArchiveClassRegistry;
    return *registry;
}

void ArchiveClassRegistry::registerClass(std::string archivedName, ArchiveDecoder decoder)
{
    std::lock_guard lock(m_mutex);
    m_classes.add(std::move(archivedName), std::move(decoder));
}

// Returns a copy made under the lock, because a later registration could overwrite the decoder
// behind find()'s pointer.
std::optional<ArchiveDecoder> ArchiveClassRegistry::decoder(std::string_view archivedName) const
{
    std::lock_guard lock(m_mutex);
    if (auto* found = m_classes.find(archivedName))
        return *found;
    return std::nullopt;
}

bool ArchiveClassRegistry::contains(std::string_view archivedName) const
{
    std::lock_guard lock(m_mutex);
    return m_classes.contains(archivedName);
}

} // namespace Foundation
