#pragma once

#include "Platform/Foundation/Coding/ArchiveClassSet.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// The process-wide table of classes that unarchiving may build when no allow-list is given: the
// modules' own archivable classes and classes a host registers. Nothing outside it (and outside a
// call's type mapping) is ever instantiated. Safe to use from any thread.
class ArchiveClassRegistry {
public:
    static ArchiveClassRegistry& shared();

    template<ArchivableClass T> void registerClass()
    {
        registerClass(T::archiveClass().name, archiveDecoder<T>());
    }
    // A later registration of the same name replaces the earlier one.
    void registerClass(std::string archivedName, ArchiveDecoder decoder);

    std::optional<ArchiveDecoder> decoder(std::string_view archivedName) const;
    bool contains(std::string_view archivedName) const;

private:
    ArchiveClassRegistry() = default;

    mutable std::mutex m_mutex;
    ArchiveClassSet m_classes;
};

} // namespace Foundation
