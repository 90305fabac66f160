/*
 * Checks the separators and codes that a Locale reports for its identifier, and that installing a
 * locale through ScopedLocale changes the generation number.
 */
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>

using Foundation::Locale;

TEST(LocaleTests, SeparatorsAndCodesComeFromTheLocale)
{
    struct Case {
        const char* identifier;
        const char* decimal;
        const char* grouping;
        const char* language;
        const char* region;
    };
    // fr_FR groups with a narrow no-break space (U+202F) and de_CH with a right single quotation
    // mark (U+2019), so a plain space or apostrophe would not match.
    const Case cases[] = {
        { "en_US", ".", ",", "en", "US" },
        { "de_DE", ",", ".", "de", "DE" },
        { "fr_FR", ",", "\u202F", "fr", "FR" },
        { "de_CH", ".", "\u2019", "de", "CH" },
        { "en_IN", ".", ",", "en", "IN" },
        { "es_ES", ",", ".", "es", "ES" },
        { "ja", ".", ",", "ja", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        Locale locale(c.identifier);
        EXPECT_EQ(locale.decimalSeparator(), c.decimal);
        EXPECT_EQ(locale.groupingSeparator(), c.grouping);
        EXPECT_EQ(locale.languageCode(), c.language);
        EXPECT_EQ(locale.regionCode(), c.region);
    }
}

TEST(LocaleTests, SettingTheCurrentLocaleBumpsTheGeneration)
{
    // Read before the locale is set, as the test compares the two values; any difference passes,
    // not only a step of one.
    unsigned generation = Locale::currentGeneration();
    Testing::ScopedLocale locale("de_CH");
    EXPECT_EQ(Locale::current().identifier(), "de_CH");
    EXPECT_EQ(Locale::current().groupingSeparator(), "\u2019");
    EXPECT_NE(Locale::currentGeneration(), generation);
}
