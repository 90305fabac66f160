/*
 * Keeps one process-wide current locale behind a mutex, with a counter that rises on each change
 * so that callers can notice one.
 */
#include "Platform/Foundation/Locale.h"

#include "Platform/Foundation/ICUSupport.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Foundation {

namespace {
std::mutex s_mutex;
std::atomic<unsigned> s_generation { 0 };

std::string initialIdentifier()
{
    // The host may choose a locale by environment, as a user's settings would; otherwise en_US.
    if (const char* identifier = std::getenv("ORVANE_LOCALE"); identifier && *identifier)
        return identifier;
    return "en_US";
}

// Call with s_mutex held, for as long as the reference is used. The environment is read once, on
// first use.
Locale& currentStorage()
{
    static Locale current(initialIdentifier());
    return current;
}
} // namespace

Locale::Locale(std::string identifier)
    : m_identifier(std::move(identifier))
{ }

Locale Locale::current()
{
    std::lock_guard lock(s_mutex);
    return currentStorage();
}

void Locale::setCurrent(const Locale& locale)
{
    std::lock_guard lock(s_mutex);
    currentStorage() = locale;
    // Raised after the store, so whoever sees the new count gets this locale or a later one from
    // current.
    s_generation.fetch_add(1);
}

unsigned Locale::currentGeneration()
{
    return s_generation.load();
}

icu::Locale toICULocale(const Locale& locale)
{
    return icu::Locale::createCanonical(locale.identifier().c_str());
}

} // namespace Foundation
