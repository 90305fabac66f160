#pragma once

#include <atomic>
#include <string>

namespace Foundation {

// A locale by its identifier ("en_US", "de_CH", "ar_EG"). The current locale is process-wide and
// settable, so tests and hosts choose it explicitly instead of inheriting LANG (under LANG=C ICU
// would fall back to en_US_POSIX, which has no grouping).
class Locale {
public:
    explicit Locale(std::string identifier);

    static Locale current();
    static void setCurrent(const Locale& locale);
    // Bumped on every setCurrent, so cached formatters know when to rebuild (read by every kept
    // text: a load, not a call into the library).
    static unsigned currentGeneration() { return s_generation.load(); }

    const std::string& identifier() const { return m_identifier; }

    // The separators the locale's numbers are written with: "." and "," in en_US, "," and "." in
    // de_DE, "." and U+2019 in de_CH. Empty when the locale has none.
    std::string decimalSeparator() const;
    std::string groupingSeparator() const;
    // The parts of the identifier: "de" and "CH" for de_CH; empty when it has none.
    std::string languageCode() const;
    std::string regionCode() const;

    bool operator==(const Locale& other) const { return m_identifier == other.m_identifier; }

private:
    static std::atomic<unsigned> s_generation;
    std::string m_identifier;
};

} // namespace Foundation
