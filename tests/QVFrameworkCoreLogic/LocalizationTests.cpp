/*
 * Checks that the module's texts are looked up in the table of the current locale, fall back to
 * built-in defaults, and that the "ago" format takes in its interval correctly. The array kTexts
 * ties each reading function to its table, key and default, and several tests loop over it. The
 * fixture registers an empty bundle in place of the module's own, so a test sees just the strings
 * it sets; the test of the shipped texts puts the module's bundle back first. Another test reads
 * the shipped JSON files directly from the source tree.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Localization/Localization.h"
#include "QVFrameworkCoreLogic/Localization/LocalizedFormat.h"
#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

using QVFrameworkCoreLogic::Localization;
using QVFrameworkCoreLogic::localizedFormat;
using QVFrameworkCoreLogic::moduleBundle;
using QVFrameworkCoreLogic::moduleBundleIdentifier;

namespace {

struct Text {
    // Labels a failure in the trace. It can differ from the function's name: "delete" is read by
    // delete_, since delete is a C++ keyword.
    const char* property;
    // A pointer to the function and not a stored text, so each call looks the text up again under
    // the bundle and locale of that moment.
    std::string (*read)();
    std::string_view table;
    const char* key;
    const char* defaultValue;
};

// Taken from the classes under test, so the rows below follow if a table is renamed.
constexpr std::string_view buttons = Localization::ButtonTitles::table;
constexpr std::string_view dates = Localization::DateAndTime::table;
constexpr std::string_view general = Localization::General::table;

// A text needs a row here to be covered. The keys are also compared with the shipped files, so a
// key added to a file without a row, or a row without its key in all four localizations, fails a
// test. Key and default are separate columns because they can differ, as in "DeleteAll" and
// "Delete All".
const Text kTexts[] = {
    { "settings", &Localization::ButtonTitles::settings, buttons, "Settings", "Settings" },
    { "ok", &Localization::ButtonTitles::ok, buttons, "OK", "OK" },
    { "back", &Localization::ButtonTitles::back, buttons, "Back", "Back" },
    { "cancel", &Localization::ButtonTitles::cancel, buttons, "Cancel", "Cancel" },
    { "yes", &Localization::ButtonTitles::yes, buttons, "Yes", "Yes" },
    { "later", &Localization::ButtonTitles::later, buttons, "Later", "Later" },
    { "get", &Localization::ButtonTitles::get, buttons, "Get", "Get" },
    { "open", &Localization::ButtonTitles::open, buttons, "Open", "Open" },
    { "close", &Localization::ButtonTitles::close, buttons, "Close", "Close" },
    { "edit", &Localization::ButtonTitles::edit, buttons, "Edit", "Edit" },
    { "done", &Localization::ButtonTitles::done, buttons, "Done", "Done" },
    { "delete", &Localization::ButtonTitles::delete_, buttons, "Delete", "Delete" },
    { "deleteAll", &Localization::ButtonTitles::deleteAll, buttons, "DeleteAll", "Delete All" },
    { "share", &Localization::ButtonTitles::share, buttons, "Share", "Share" },
    { "abbreviatedYears", &Localization::DateAndTime::abbreviatedYears, dates, "Global Years Short", "y" },
    { "years", &Localization::DateAndTime::years, dates, "Global Years", "years" },
    { "year", &Localization::DateAndTime::year, dates, "Global Year", "year" },
    { "abbreviatedMonths", &Localization::DateAndTime::abbreviatedMonths, dates, "Global Months Short", "m" },
    { "months", &Localization::DateAndTime::months, dates, "Global Months", "months" },
    { "month", &Localization::DateAndTime::month, dates, "Global Month", "month" },
    { "week", &Localization::DateAndTime::week, dates, "Global Week", "week" },
    { "abbreviatedDays", &Localization::DateAndTime::abbreviatedDays, dates, "Global Days Short", "d" },
    { "days", &Localization::DateAndTime::days, dates, "Global Days", "days" },
    { "day", &Localization::DateAndTime::day, dates, "Global Day", "day" },
    { "abbreviatedHours", &Localization::DateAndTime::abbreviatedHours, dates, "Global Hours Short", "h" },
    { "hours", &Localization::DateAndTime::hours, dates, "Global Hours", "hours" },
    { "hour", &Localization::DateAndTime::hour, dates, "Global Hour", "hour" },
    { "abbreviatedMinutes", &Localization::DateAndTime::abbreviatedMinutes, dates, "Global Minutes Short",
        "min" },
    { "minutes", &Localization::DateAndTime::minutes, dates, "Global Minutes", "minutes" },
    { "minute", &Localization::DateAndTime::minute, dates, "Global Minute", "minute" },
    { "abbreviatedSeconds", &Localization::DateAndTime::abbreviatedSeconds, dates, "Global Seconds Short",
        "s" },
    { "seconds", &Localization::DateAndTime::seconds, dates, "Global Seconds", "seconds" },
    { "second", &Localization::DateAndTime::second, dates, "Global Second", "second" },
    { "and", &Localization::DateAndTime::and_, dates, "Global And", "and" },
    { "ago", &Localization::DateAndTime::ago, dates, "Global Ago", "ago" },
    { "successTitle", &Localization::General::successTitle, general, "title.success", "Success" },
    { "failedTitle", &Localization::General::failedTitle, general, "title.failed", "Failed" },
    { "areYouSureMessage", &Localization::General::areYouSureMessage, general, "message.areYouSure",
        "Are you sure?" },
};

// Kept apart from kTexts because timeIntervalWithAgo takes an argument and does not fit the
// signature of Text::read. Tests that need the key add it themselves.
constexpr const char* kAgoKey = "Global TimeInterval Ago";

// Each test reads the texts through a bundle of its own, registered under the module's identifier,
// and puts the module's own bundle back afterwards.
class LocalizationTests : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the replacement is registered under the same identifier, because TearDown
        // needs it to restore the module's bundle for later tests.
        m_moduleBundle = moduleBundle();
        m_bundle = Foundation::Bundle::create(std::string(moduleBundleIdentifier));
        Foundation::Bundle::registerBundle(m_bundle);
    }
    void TearDown() override { Foundation::Bundle::registerBundle(m_moduleBundle); }

    // For tests of the shipped texts: undoes the replacement made in SetUp while the test is still
    // running.
    void useModuleBundle() { Foundation::Bundle::registerBundle(m_moduleBundle); }

    std::shared_ptr<Foundation::Bundle> m_bundle;

private:
    std::shared_ptr<Foundation::Bundle> m_moduleBundle;
    // As a member it is constructed before SetUp and destroyed after TearDown, so each test begins
    // in en_US. Tests switch to another locale through the static ScopedLocale::set.
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(LocalizationTests, WithoutTablesEveryTextIsItsDefault)
{
    // The bundle from SetUp has no strings yet, so each lookup misses.
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text.property);
        EXPECT_EQ(text.read(), text.defaultValue);
    }
    // Written out as literals, these hold even if a row of kTexts were changed together with the
    // code.
    EXPECT_EQ(Localization::ButtonTitles::deleteAll(), "Delete All");
    EXPECT_EQ(Localization::DateAndTime::abbreviatedMinutes(), "min");
    EXPECT_EQ(Localization::General::areYouSureMessage(), "Are you sure?");
    EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("3 hours"), "3 hours ago");
}

TEST_F(LocalizationTests, EveryTextIsLookedUpByItsKeyInItsTable)
{
    // Grouped by table first, because setStrings takes the strings of one table in one call.
    std::map<std::string, std::map<std::string, std::string>> tables;
    // Each key in angle brackets differs from its default and from the other keys of its table, so
    // a reader that uses a wrong key or falls back shows up. For example, the key "OK" has to read
    // as "<OK>".
    for (const auto& text : kTexts)
        tables[std::string(text.table)][text.key] = std::string("<") + text.key + ">";
    for (auto& [table, strings] : tables)
        m_bundle->setStrings("en", table, strings);
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text.property);
        EXPECT_EQ(text.read(), std::string("<") + text.key + ">");
    }
}

TEST_F(LocalizationTests, UntranslatedKeysKeepTheirDefaults)
{
    // Each of the two tables gets a single key, so the others have to be missed inside a table
    // that exists, not just in one that is absent.
    m_bundle->setStrings("en", std::string(buttons), { { "OK", "Okay" } });
    m_bundle->setStrings("en", std::string(dates), { { "Global Minutes Short", "m" } });
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text.property);
        // The comparison goes through string_view to compare characters; two const char pointers
        // would be compared by address.
        std::string expected = text.key == std::string_view("OK")  ? "Okay"
            : text.key == std::string_view("Global Minutes Short") ? "m"
                                                                   : text.defaultValue;
        EXPECT_EQ(text.read(), expected);
    }
    // A text of another table does not answer for the same key.
    m_bundle->setStrings("en", std::string(general), { { "Cancel", "Abort" } });
    // The button table holds nothing but "OK" at this point, so "Cancel" misses there and gives
    // its default, although the general table now answers "Abort" for that key.
    EXPECT_EQ(Localization::ButtonTitles::cancel(), "Cancel");
}

TEST_F(LocalizationTests, TextsFollowTheLocaleAtEveryRead)
{
    m_bundle->setStrings("en", std::string(buttons), { { "Share", "Share" } });
    m_bundle->setStrings("de", std::string(buttons), { { "Share", "Teilen" } });
    EXPECT_EQ(Localization::ButtonTitles::share(), "Share");
    // The table was stored for "de" and the locale names a region as well, so the language part
    // has to be enough to find it.
    Testing::ScopedLocale::set("de_AT");
    EXPECT_EQ(Localization::ButtonTitles::share(), "Teilen");
    // A locale without a table of its own falls back to the English one.
    Testing::ScopedLocale::set("ja_JP");
    EXPECT_EQ(Localization::ButtonTitles::share(), "Share");
}

TEST_F(LocalizationTests, TheAgoFormatPlacesTheIntervalWhereTheTranslationPutsIt)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Both "%1$@" and "%@" take the interval, and "%%" becomes one percent sign. There is a single
    // argument, so in "%2$@ %1$@" the first directive is copied unchanged and the second becomes
    // "3 hours". A lone percent sign at the end is kept, and an empty translation gives an empty
    // text instead of the default format.
    const Case cases[] = {
        { "%1$@ ago", "3 hours ago" },
        { "vor %1$@", "vor 3 hours" },
        { "il y a %@", "il y a 3 hours" },
        // A stray directive is written as it stands; it never reads an argument that is not there.
        { "%d %1$@ ago", "%d 3 hours ago" },
        { "%1$@ ago %s%n%x", "3 hours ago %s%n%x" },
        { "%2$@ %1$@", "%2$@ 3 hours" },
        { "100%% %1$@", "100% 3 hours" },
        { "ago %", "ago %" },
        { "no interval", "no interval" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Sets the same key again on each pass, so the format must be looked up at every call and
        // not remembered from the previous one.
        m_bundle->setStrings("en", std::string(dates), { { kAgoKey, c.format } });
        EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("3 hours"), c.expected);
    }
}

TEST_F(LocalizationTests, TheIntervalItselfIsNeverReadAsAFormat)
{
    // Inserted text is not scanned again: the directives inside the interval come out as they went
    // in, followed by " ago" from the default format.
    EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("50%1$@ %d"), "50%1$@ %d ago");
    // With one argument "%@" gives the same text as "%1$@", even after a numbered directive. The
    // doubled percent signs stay doubled because they come from the argument and not from the
    // format.
    EXPECT_EQ(localizedFormat("%1$@, %@ and %1$@", "x%%"), "x%%, x%% and x%%");
    // Without the closing "@" this is no directive, so it is copied.
    EXPECT_EQ(localizedFormat("%1$", "x"), "%1$");
    // The first two characters are read together as a literal percent sign, which leaves "1$@" as
    // plain text. Skipping the first percent sign and starting at the second would wrongly insert
    // the argument.
    EXPECT_EQ(localizedFormat("%%1$@", "x"), "%1$@");
}

TEST_F(LocalizationTests, TheModuleShipsItsTablesInEveryLocalization)
{
    // From here on the shipped strings answer, no longer the empty bundle of the fixture.
    useModuleBundle();
    EXPECT_EQ(Localization::ButtonTitles::deleteAll(), "Delete All");
    EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("3 hours"), "3 hours ago");
    // The English tables say what the defaults say.
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text.property);
        EXPECT_EQ(text.read(), text.defaultValue);
    }
    // The texts below differ from the built-in English defaults, so they must come from the
    // shipped tables. The German, French and Spanish locales carry a region, while the tables are
    // stored by language.
    Testing::ScopedLocale::set("de_DE");
    EXPECT_EQ(Localization::ButtonTitles::deleteAll(), "Alle löschen");
    // The translated format puts the interval last, where the English one puts it first.
    EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("3 Stunden"), "vor 3 Stunden");
    Testing::ScopedLocale::set("fr_CA");
    EXPECT_EQ(Localization::General::areYouSureMessage(), "Êtes-vous sûr ?");
    EXPECT_EQ(Localization::DateAndTime::timeIntervalWithAgo("3 heures"), "il y a 3 heures");
    Testing::ScopedLocale::set("es_MX");
    EXPECT_EQ(Localization::ButtonTitles::settings(), "Ajustes");
}

TEST_F(LocalizationTests, EveryShippedTableHoldsEveryKeyAndNothingElse)
{
    // Table name to the keys it must hold, built from the same rows that the reading tests use.
    std::map<std::string, std::set<std::string>> expected;
    for (const auto& text : kTexts)
        expected[std::string(text.table)].insert(text.key);
    // The one key that has no row in kTexts.
    expected[std::string(dates)].insert(kAgoKey);

    // Goes through the source directory and not through a bundle, because fallbacks to English or
    // to defaults would hide a key missing from a file.
    auto resources = std::filesystem::path(ORVANE_SOURCE_DIR) / "QVFrameworkCoreLogic" / "Resources";
    for (const char* localization : { "en", "de", "fr", "es" }) {
        for (const auto& [table, keys] : expected) {
            // For German this gives a path ending in "de.lproj/" and the table's name with
            // ".json".
            auto path = resources / (std::string(localization) + ".lproj") / (table + ".json");
            SCOPED_TRACE(path.string());
            std::ifstream file(path);
            // A missing file ends the test here, with the path in the trace, before the parser is
            // given an unreadable stream.
            ASSERT_TRUE(file);
            auto json = nlohmann::json::parse(file);
            std::set<std::string> found;
            for (auto& [key, value] : json.items()) {
                EXPECT_TRUE(value.is_string()) << key;
                EXPECT_FALSE(value.get<std::string>().empty()) << key;
                found.insert(key);
            }
            // Comparing whole sets catches both a key that is missing and one that is left over.
            EXPECT_EQ(found, keys);
            if (json.contains(kAgoKey)) {
                // Without the placeholder the interval would disappear from the text, as in the
                // "no interval" case above.
                EXPECT_NE(json[kAgoKey].get<std::string>().find("%1$@"), std::string::npos);
            }
        }
    }
}

TEST_F(LocalizationTests, TheTextClassesHaveTheirRunTimeNames)
{
    for (const char* name :
        { "LocalizationButtonTitles", "LocalizationDateAndTime", "LocalizationGeneral" }) {
        SCOPED_TRACE(name);
        auto runtimeClass = Foundation::classFromString(name);
        // Stops before a null class would be dereferenced on the next line.
        ASSERT_TRUE(runtimeClass);
        EXPECT_TRUE(runtimeClass->createInstance());
    }
    // Goes beyond the loop, which accepts any instance: the object created by name must really be
    // a Localization::General.
    EXPECT_TRUE(std::dynamic_pointer_cast<Localization::General>(
        Foundation::classFromString("LocalizationGeneral")->createInstance()));
}
