/*
 * Covers what a Bundle looks up: localized strings and its information dictionary. Strings come
 * from JSON tables in .lproj folders below the bundle's folder, or from tables set in code, and
 * the current locale decides which localization is asked first. The fixture gives a test its own
 * folder and starts it in en_US; tests switch with ScopedLocale::set. Files are written before the
 * bundle that should find them is created.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using Foundation::Bundle;

namespace {

class BundleTests : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep the folders of tests running in parallel processes apart.
        // The folder itself is not created here; a test that needs it does so, mostly through
        // write.
        m_folder = std::filesystem::temp_directory_path()
            / ("BundleTests-" + std::to_string(getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a folder that does not
        // exist is no error.
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void write(const std::string& localization, const std::string& table, const std::string& contents)
    {
        auto folder = m_folder / (localization + ".lproj");
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the contents are on disk
        // before a bundle reads them.
        std::ofstream(folder / (table + ".json")) << contents;
    }

    std::filesystem::path m_folder;

private:
    // The test framework builds a new fixture for each test, so each one starts in en_US whatever
    // an earlier test had set.
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(BundleTests, AMissingEntryGivesItsDefaultOrTheKey)
{
    auto bundle = Bundle::create("com.example.empty");
    EXPECT_EQ(bundle->localizedString("calculationErrorResult", "Error", "textHelper"), "Error");
    EXPECT_EQ(bundle->localizedString("mc", ""), "mc");
    // Keys are not limited to ASCII, and come back unchanged.
    EXPECT_EQ(bundle->localizedString("sin⁻¹", "", ""), "sin⁻¹");
    EXPECT_EQ(Foundation::localizedString("deleteAll", "localization.buttonTitles", *bundle, "Delete All",
                  "Title of a button that deletes everything"),
        "Delete All");
}

TEST_F(BundleTests, TablesAreReadFromTheLocalizationOfTheCurrentLocale)
{
    write("en", "textHelper", R"({"calculationErrorResult": "Error!", "onlyEnglish": "english"})");
    write("de", "textHelper", R"({"calculationErrorResult": "Fehler"})");
    // Localizable is the table that answers when a lookup names none, as for "mc" under de_DE
    // below.
    write("de", "Localizable", R"({"mc": "SP"})");
    // The folder is spelled with a hyphen and the locale with an underscore; the lookup tries both
    // spellings.
    write("fr-CA", "textHelper", R"({"calculationErrorResult": "Erreur"})");
    auto bundle = Bundle::create("com.example.files", m_folder);

    struct Case {
        const char* locale;
        const char* key;
        const char* table;
        const char* expected;
    };
    // A locale is shortened until a localization fits: de_CH finds the folder de. For fr_FR
    // neither fr-FR nor fr exists, and the sibling fr-CA is not tried, so English answers.
    const Case cases[] = {
        { "en_US", "calculationErrorResult", "textHelper", "Error!" },
        { "de_CH", "calculationErrorResult", "textHelper", "Fehler" }, { "de_DE", "mc", "", "SP" },
        { "fr_CA", "calculationErrorResult", "textHelper", "Erreur" },
        { "fr_FR", "calculationErrorResult", "textHelper", "Error!" }, // the development localization
        // The first localization with the table answers, without falling back for a missing key.
        { "de_DE", "onlyEnglish", "textHelper", "Default" },
        { "en_IN", "onlyEnglish", "textHelper", "english" },
        { "en_US", "mc", "", "Default" }, // no table in English
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.key);
        // The same bundle serves all cases, so a change of locale must take effect on a bundle
        // that has already answered lookups.
        Testing::ScopedLocale::set(c.locale);
        EXPECT_EQ(bundle->localizedString(c.key, "Default", c.table), c.expected);
    }
}

TEST_F(BundleTests, ADamagedTableGivesTheDefaults)
{
    // Text cut off in the middle gives no table at all.
    write("en", "broken", R"({"a": "x", )");
    // Here only the entry with the wrong type is lost: "a" holds a number and gives the default,
    // while "b" is still found.
    write("en", "typed", R"({"a": 5, "b": "text"})");
    write("en", "array", R"(["a"])");
    auto bundle = Bundle::create("com.example.damaged", m_folder);
    EXPECT_EQ(bundle->localizedString("a", "Default", "broken"), "Default");
    EXPECT_EQ(bundle->localizedString("a", "Default", "typed"), "Default");
    EXPECT_EQ(bundle->localizedString("b", "Default", "typed"), "text");
    // This "a" is the key handed back, not the element of the array: a table has to be an object.
    EXPECT_EQ(bundle->localizedString("a", "", "array"), "a");
}

TEST_F(BundleTests, TablesSetInCodeStandInForFiles)
{
    write("en", "Localizable", R"({"mc": "from file"})");
    auto bundle = Bundle::create("com.example.code", m_folder);
    // A table set in code comes before the file of the same localization and name, so "from file"
    // is not seen.
    bundle->setStrings("en", "Localizable", { { "mc", "memory clear" } });
    bundle->setStrings("de", "units", { { "mph", "Meilen/h" } });
    EXPECT_EQ(bundle->localizedString("mc", ""), "memory clear");
    Testing::ScopedLocale::set("de_AT");
    EXPECT_EQ(bundle->localizedString("mph", "", "units"), "Meilen/h");
    // German has only the units table, so the search for "mc" goes on to English and finds the
    // text set in code.
    EXPECT_EQ(bundle->localizedString("mc", ""), "memory clear");
}

TEST_F(BundleTests, PreferredLocalizations)
{
    Testing::ScopedLocale::set("de_CH");
    // The order is the locale as given, then with hyphens, then shortened from the end, and at
    // last en and Base.
    EXPECT_EQ(Bundle::preferredLocalizations(),
        (std::vector<std::string> { "de_CH", "de-CH", "de", "en", "Base" }));
    Testing::ScopedLocale::set("zh_Hant_TW");
    // Parts are dropped one at a time, so zh-Hant is asked before zh and the script is kept as
    // long as possible.
    EXPECT_EQ(Bundle::preferredLocalizations(),
        (std::vector<std::string> { "zh_Hant_TW", "zh-Hant-TW", "zh-Hant", "zh", "en", "Base" }));
    Testing::ScopedLocale::set("en");
    // Each name appears once, although en is both the locale and the language to fall back on.
    EXPECT_EQ(Bundle::preferredLocalizations(), (std::vector<std::string> { "en", "Base" }));
}

TEST_F(BundleTests, BundlesByIdentifierAreShared)
{
    auto first = Bundle::forIdentifier("com.example.shared");
    // The first request creates the bundle and the second gets the same one, not an equal copy.
    EXPECT_EQ(first, Bundle::forIdentifier("com.example.shared"));
    EXPECT_EQ(first->bundleIdentifier(), "com.example.shared");

    auto registered = Bundle::create("com.example.shared", m_folder);
    // Registering replaces what the identifier stood for: later requests give registered and no
    // longer first.
    Bundle::registerBundle(registered);
    EXPECT_EQ(Bundle::forIdentifier("com.example.shared"), registered);

    auto main = Bundle::main();
    EXPECT_EQ(main, Bundle::main());
    auto host = Bundle::create("com.example.host");
    Bundle::setMain(host);
    EXPECT_EQ(Bundle::main(), host);
    // The main bundle is shared by the whole process, so the earlier one is put back for the tests
    // that follow.
    Bundle::setMain(main);
}

TEST_F(BundleTests, LookupsFromSeveralThreads)
{
    write("en", "textHelper", R"({"calculationErrorResult": "Error!"})");
    auto bundle = Bundle::create("com.example.threads", m_folder);
    std::vector<std::thread> threads;
    threads.reserve(4);
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t) {
        // No lookup is made before the threads start, so the very first use of the table is part
        // of the race.
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // The file says "Error!" and the default is "Error", so the exclamation mark tells
                // a real hit from a lookup that fell back.
                if (bundle->localizedString("calculationErrorResult", "Error", "textHelper") != "Error!")
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(BundleTests, TheInformationDictionaryIsInfoPlistWithTheBundlesIdentifier)
{
    // Neither SetUp nor an output stream creates the folder, and without it the file below would
    // silently not be written.
    std::filesystem::create_directories(m_folder);
    std::ofstream(m_folder / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleShortVersionString</key><string>1.2</string>
  <key>CFBundleVersion</key><integer>42</integer>
</dict></plist>)";
    auto info = Bundle::create("com.example.calc", m_folder)->infoDictionary();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->at("CFBundleShortVersionString").as<std::string>(), "1.2");
    // A plist integer arrives as an integer; as() would give nullopt if it had been kept as text.
    EXPECT_EQ(info->at("CFBundleVersion").as<std::int64_t>(), 42);
    // The file has no such key: the bundle adds its own identifier to what it reads.
    EXPECT_EQ(info->at("CFBundleIdentifier").as<std::string>(), "com.example.calc");

    // No file: the identifier alone; no file and no identifier: none; a damaged file reads as none.
    auto bare = Bundle::create("com.example.bare")->infoDictionary();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->size(), 1u);
    EXPECT_EQ(Bundle::create("")->infoDictionary(), std::nullopt);
    // Replaces the good file with one that breaks off inside a tag, and a new bundle then reads
    // it.
    std::ofstream(m_folder / "Info.plist", std::ios::trunc) << "<plist><dict><key>";
    EXPECT_EQ(Bundle::create("", m_folder)->infoDictionary(), std::nullopt);

    auto set = Bundle::create("com.example.set");
    set->setInfoDictionary(Bundle::InfoDictionary { { "CFBundleName", "Calc" } });
    EXPECT_EQ(set->infoDictionary()->at("CFBundleName").as<std::string>(), "Calc");
}

TEST_F(BundleTests, TheLocalizedInformationDictionaryIsTheInfoPlistTableOfTheLocale)
{
    // Only German gets this table, so the first lookup, made in en_US, finds nothing: German is
    // not a fallback for English.
    write("de", "InfoPlist", R"({"CFBundleDisplayName": "Rechner"})");
    auto bundle = Bundle::create("com.example.calc", m_folder);
    EXPECT_EQ(bundle->localizedInfoDictionary(), std::nullopt) << "en has no such table";
    Testing::ScopedLocale::set("de_DE");
    auto localized = Bundle::create("com.example.calc", m_folder)->localizedInfoDictionary();
    ASSERT_TRUE(localized);
    EXPECT_EQ(localized->at("CFBundleDisplayName").as<std::string>(), "Rechner");
}

TEST_F(BundleTests, TheInformationDictionaryIsWhatWasSet)
{
    auto bundle = Bundle::create("com.example.info", m_folder);
    EXPECT_EQ(bundle->infoDictionary()->size(), 1u) << "the identifier alone";
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("engagementAccountId"), std::nullopt);
    bundle->setInfoDictionary(
        Bundle::InfoDictionary { { "engagementAccountId", "TEST-000-001" }, { "TimeBudgetSeconds", 30 } });
    // A comparison of AnyValue checks the kind too, so the text must come back as text and the 30
    // below as an integer.
    EXPECT_EQ(
        bundle->objectForInfoDictionaryKey("engagementAccountId"), Foundation::AnyValue("TEST-000-001"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("TimeBudgetSeconds"), Foundation::AnyValue(30));
    // Still 2 and not 3: a dictionary set in code replaces the earlier one as a whole, and the
    // identifier is not added to it.
    EXPECT_EQ(bundle->infoDictionary()->size(), 2u);
}
