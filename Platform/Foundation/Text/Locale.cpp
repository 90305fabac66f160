/*
 * Holds the process-wide current locale and answers questions about a locale through ICU. The
 * current locale is made on first use, from the environment or as en_US, and is read and replaced
 * under one mutex. Each replacement also raises a generation counter that can be polled without
 * the lock.
 */
#include "Platform/Foundation/Text/Locale.h"

#include "Platform/Foundation/Text/ICUSupport.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unicode/dcfmtsym.h>

namespace Foundation {

namespace {
std::mutex s_mutex;

std::string initialIdentifier()
{
    // The host may choose a locale by environment, as a user's settings would; otherwise en_US.
    if (const char* identifier = std::getenv("ORVANE_LOCALE"); identifier && *identifier)
        return identifier;
    return "en_US";
}

// Callers must hold s_mutex while they use the reference, since it is the shared object itself.
Locale& currentStorage()
{
    static Locale current(initialIdentifier());
    return current;
}
} // namespace

std::atomic<unsigned> Locale::s_generation { 0 };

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
    // Raised after the new locale is stored and before the lock is released, so a reader who sees
    // the new number and then calls current() gets this locale or a later one.
    s_generation.fetch_add(1);
}

namespace {
struct Separators {
    std::string decimal;
    std::string grouping;
};

// Loading a locale's number symbols costs about 10 us; a process meets only a few locales.
const Separators& separators(const std::string& identifier)
{
    static std::mutex mutex;
    static std::map<std::string, Separators> cache;
    std::lock_guard lock(mutex);
    if (auto found = cache.find(identifier); found != cache.end())
        return found->second;
    Separators result;
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(toICULocale(Locale(identifier)), status);
    if (U_SUCCESS(status)) {
        result.decimal = toUTF8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        result.grouping = toUTF8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    }
    // The reference outlives the lock because map entries do not move and none is erased here. If
    // ICU failed, the empty pair is cached as well.
    return cache.emplace(identifier, std::move(result)).first->second;
}
} // namespace

std::string Locale::decimalSeparator() const
{
    return separators(m_identifier).decimal;
}

std::string Locale::groupingSeparator() const
{
    return separators(m_identifier).grouping;
}

std::string Locale::languageCode() const
{
    return toICULocale(*this).getLanguage();
}

std::string Locale::regionCode() const
{
    return toICULocale(*this).getCountry();
}

icu::Locale toICULocale(const Locale& locale)
{
    return icu::Locale::createCanonical(locale.identifier().c_str());
}

} // namespace Foundation
