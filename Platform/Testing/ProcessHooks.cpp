/*
 * Keeps two process-wide lists: hooks that are read as text and compared, and hooks that are saved
 * and restored. Readings taken before and after a test are matched up to describe what changed.
 * Saving runs each registered save function and bundles the restores into one callback. No lock
 * guards either list, so registration must not overlap with other use.
 */
#include "Platform/Testing/ProcessHooks.h"

#include <cstdio>

namespace Testing {

namespace {

struct WatchedHook {
    std::string name;
    std::function<std::string()> read;
    std::string unset;
};

std::vector<WatchedHook>& watchedHooks()
{
    // Made on first use: the watches are added by static initialisers of other files.
    static auto* hooks = new std::vector<WatchedHook>();
    return *hooks;
}

std::vector<std::function<std::function<void()>()>>& ownedHooks()
{
    // Never deleted, so the list can still be used while static objects are destroyed at exit.
    static auto* hooks = new std::vector<std::function<std::function<void()>()>>();
    return *hooks;
}

} // namespace

void ownProcessHook(std::function<std::function<void()>()> save)
{
    ownedHooks().push_back(std::move(save));
}

std::function<void()> saveOwnedProcessHooks()
{
    std::vector<std::function<void()>> restores;
    restores.reserve(ownedHooks().size());
    for (const auto& save : ownedHooks())
        restores.push_back(save());
    return [restores = std::move(restores)] {
        for (auto restore = restores.rbegin(); restore != restores.rend(); ++restore)
            (*restore)();
    };
}

void watchProcessHook(std::string name, std::function<std::string()> read, std::string unset)
{
    watchedHooks().push_back({ std::move(name), std::move(read), std::move(unset) });
}

std::vector<ProcessHookReading> readProcessHooks()
{
    std::vector<ProcessHookReading> readings;
    readings.reserve(watchedHooks().size());
    for (const auto& hook : watchedHooks())
        readings.push_back({ hook.name, hook.read(), hook.unset });
    return readings;
}

std::string describeChangedHooks(
    const std::vector<ProcessHookReading>& before, const std::vector<ProcessHookReading>& after)
{
    std::string changes;
    // Readings are paired by position, so both lists must come from the same registration order.
    for (std::size_t index = 0; index < before.size() && index < after.size(); ++index) {
        const auto& earlier = before[index];
        // With "null" as unset, a change from null to an address is left out, but one from an
        // address to null is reported.
        bool madeOnFirstUse = !earlier.unset.empty() && earlier.value == earlier.unset;
        if (earlier.value != after[index].value && !madeOnFirstUse)
            changes += earlier.name + ": " + earlier.value + " -> " + after[index].value + "\n";
    }
    return changes;
}

std::string addressText(const void* pointer)
{
    if (!pointer)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

} // namespace Testing
