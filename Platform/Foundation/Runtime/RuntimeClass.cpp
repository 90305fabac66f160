/*
 * Maps class names to constructors and kind probes in one process-wide table under a mutex.
 * Registration writes an entry and lookup copies one out, so a RuntimeClass already handed out
 * keeps its old constructor when its name is registered again.
 */
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <map>
#include <mutex>

namespace Foundation {

namespace {

struct Registered {
    RuntimeClass::Constructor constructor;
    RuntimeClass::KindProbe kindProbe = nullptr;
};

struct ClassTable {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Registered, std::less<>> classes;
};

// Made on first use, so that registrations from other libraries' static initialisers find it.
ClassTable& classTable()
{
    static ClassTable table;
    return table;
}

} // namespace

void RuntimeClass::registerClass(std::string name, Constructor constructor, KindProbe kindProbe)
{
    auto& table = classTable();
    std::lock_guard lock(table.mutex);
    table.classes.insert_or_assign(std::move(name), Registered { std::move(constructor), kindProbe });
}

std::optional<RuntimeClass> classFromString(std::string_view name)
{
    auto& table = classTable();
    std::lock_guard lock(table.mutex);
    auto found = table.classes.find(name);
    if (found == table.classes.end())
        return std::nullopt;
    // Copied while the lock is held; the constructor runs later without it, so it may itself use
    // the table.
    return RuntimeClass(found->first, found->second.constructor, found->second.kindProbe);
}

} // namespace Foundation
