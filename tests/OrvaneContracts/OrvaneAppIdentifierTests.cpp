/*
 * Checks how app and team settings are read from JSON and how they turn into store links. A global
 * environment installs one catalogue before the first test runs; team values and the CALC and NOTE
 * rows are then looked up in it, and a team's provider id ends up as the pt value of a campaign
 * link. The tests of the parser itself only build catalogues with fromJSON or fromFile and leave
 * the installed one alone, since a second install throws.
 */
#include "OrvaneContracts/AppIdentifiers/OrvaneAppCatalogue.h"
#include "OrvaneContracts/AppIdentifiers/OrvaneAppIdentifier.h"
#include "Platform/Foundation/Files/URLComponents.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace OrvaneContracts;

namespace {

// Used for the installed catalogue and for the settings file test. The provider ids reappear in
// the expected links, so they must change together. NOTE leaves out the store identifier, URL
// scheme and content URL to show that these are optional.
constexpr const char* catalogueJSON = R"({
    "teams": {
        "primaryTeam": { "providerId": 118224, "companyName": "Orvane Labs" },
        "secondaryTeam": { "providerId": 990011, "companyName": "Orvane Studio" }
    },
    "apps": [
        { "identifier": "CALC", "storeIdentifier": "123", "team": "primaryTeam",
          "urlScheme": "orvanecalc://", "contentUrl": "https://example.com/calc" },
        { "identifier": "NOTE", "team": "secondaryTeam" }
    ]
})";

// The process's catalogue is installed once, before any test reads a row or a team value.
class CatalogueEnvironment : public testing::Environment {
public:
    void SetUp() override { OrvaneAppCatalogue::install(OrvaneAppCatalogue::fromJSON(catalogueJSON)); }
};
// The variable exists so that the registration runs during static initialisation, ahead of the
// test run. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const s_environment = testing::AddGlobalTestEnvironment(new CatalogueEnvironment);

// Makes an app outside the catalogue in which only the store identifier and the team vary. Its
// team is still resolved through the installed catalogue when a campaign link needs the provider
// id.
std::shared_ptr<const OrvaneAppIdentifier> appWithStoreIdentifier(
    std::string storeIdentifier, OrvaneTeamIdentifier team = OrvaneTeamIdentifier::primaryTeam)
{
    return OrvaneAppIdentifier::create("APP", std::move(storeIdentifier), team, std::nullopt, std::nullopt);
}

} // namespace

// The cases and raw values are checked with the other enumerations' (RawValueEnumerationTests.cpp).
TEST(OrvaneTeamIdentifier, ConfiguredValues)
{
    // The numbers and names come from the installed settings, not from the enumeration, so this
    // test depends on the environment having run.
    EXPECT_EQ(identifier(OrvaneTeamIdentifier::primaryTeam), 118224);
    EXPECT_EQ(identifier(OrvaneTeamIdentifier::secondaryTeam), 990011);
    EXPECT_EQ(description(OrvaneTeamIdentifier::primaryTeam), "Orvane Labs");
    EXPECT_EQ(description(OrvaneTeamIdentifier::secondaryTeam), "Orvane Studio");
}

TEST(OrvaneAppIdentifier, TestRowHasNoStorePage)
{
    // This row exists without being listed in the settings, and its identifier is reserved: a
    // catalogue that lists TEST is refused as already taken.
    const auto& test = OrvaneAppIdentifier::TEST;
    EXPECT_EQ(test->identifier(), "TEST");
    EXPECT_EQ(test->storeIdentifier(), "");
    EXPECT_EQ(test->teamIdentifier(), OrvaneTeamIdentifier::primaryTeam);
    EXPECT_EQ(test->baseUrlScheme(), std::nullopt);
    EXPECT_EQ(test->contentUrlString(), std::nullopt);
    EXPECT_EQ(test->storeUrl(), std::nullopt);
    // A campaign token alone does not produce a link when the app has no store page.
    EXPECT_EQ(test->createStoreUrl("spring"), std::nullopt);
}

TEST(OrvaneAppIdentifier, DerivedPropertiesMirrorTheStoredOnes)
{
    // The description and the app code both repeat the identifier, so all three must stay in step.
    auto app = OrvaneAppIdentifier::create("CODE", "42", OrvaneTeamIdentifier::secondaryTeam,
        Foundation::URL::fromString("code://"), "https://example.com");
    EXPECT_EQ(app->description(), "CODE");
    EXPECT_EQ(app->appCode(), "CODE");
    EXPECT_EQ(app->storeId(), "42");
    EXPECT_EQ(app->teamId(), OrvaneTeamIdentifier::secondaryTeam);
    EXPECT_EQ(app->baseUrlScheme()->absoluteString(), "code://");
    EXPECT_EQ(app->contentUrlString(), "https://example.com");
}

TEST(OrvaneAppIdentifier, StoreUrlIsTheAppPage)
{
    auto url = appWithStoreIdentifier("123")->storeUrl();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "itms-apps://apps.apple.com/app/id123");
    // The plain link has no query at all, which is told apart from a query that is present but
    // blank.
    EXPECT_EQ(url->query(), std::nullopt);
}

TEST(OrvaneAppIdentifier, CampaignLinkCarriesTheProviderIdThenTheToken)
{
    auto url = appWithStoreIdentifier("123")->createStoreUrl("spring");
    ASSERT_TRUE(url);
    // The whole text is compared, so the order pt before ct is part of the contract.
    EXPECT_EQ(url->absoluteString(), "itms-apps://apps.apple.com/app/id123?pt=118224&ct=spring");
    auto secondary
        = appWithStoreIdentifier("123", OrvaneTeamIdentifier::secondaryTeam)->createStoreUrl("spring");
    // Same store identifier, other team: only the pt value changes, from 118224 to 990011.
    EXPECT_EQ(secondary->absoluteString(), "itms-apps://apps.apple.com/app/id123?pt=990011&ct=spring");
}

TEST(OrvaneAppIdentifier, AnyTokenStaysOneParameter)
{
    struct Case {
        const char* token;
        const char* query;
    };
    // Characters that would end or split the parameter are percent-encoded. In "sale&pt=1#frag"
    // the & becomes %26, the = %3D and the # %23, so the token can neither add a second pt nor
    // start a fragment. An é becomes its two UTF-8 bytes, %C3%A9, while +, / and ? stay as they
    // are.
    const Case cases[] = {
        { "a&b", "pt=118224&ct=a%26b" },
        { "x=y", "pt=118224&ct=x%3Dy" },
        { "sale&pt=1#frag", "pt=118224&ct=sale%26pt%3D1%23frag" },
        { "100% off", "pt=118224&ct=100%25%20off" },
        { "été", "pt=118224&ct=%C3%A9t%C3%A9" },
        { "a+b/c?d", "pt=118224&ct=a+b/c?d" },
        { "", "pt=118224&ct=" },
    };
    auto app = appWithStoreIdentifier("123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        auto url = app->createStoreUrl(c.token);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->query(), c.query);
        // Parses the finished link again, to prove that the encoded token decodes to exactly the
        // text that went in.
        auto items = Foundation::URLComponents::fromURL(*url, false)->queryItems();
        ASSERT_TRUE(items);
        // Has to stop the test on failure, because the next lines index both items.
        ASSERT_EQ(items->size(), 2u);
        EXPECT_EQ((*items)[0], (Foundation::URLQueryItem { "pt", "118224" }));
        EXPECT_EQ((*items)[1], (Foundation::URLQueryItem { "ct", c.token }));
    }
}

TEST(OrvaneAppIdentifier, CatalogueRowsComeFromTheHostSettings)
{
    auto calc = OrvaneAppIdentifier::app("CALC");
    ASSERT_NE(calc, nullptr);
    // Compares the pointers: looking up a row twice gives the same object and not an equal copy.
    EXPECT_EQ(calc, OrvaneAppIdentifier::app("CALC")); // one shared row
    EXPECT_EQ(calc->storeIdentifier(), "123");
    EXPECT_EQ(calc->teamIdentifier(), OrvaneTeamIdentifier::primaryTeam);
    EXPECT_EQ(calc->baseUrlScheme()->absoluteString(), "orvanecalc://");
    EXPECT_EQ(calc->contentUrlString(), "https://example.com/calc");
    EXPECT_EQ(calc->createStoreUrl("spring")->absoluteString(),
        "itms-apps://apps.apple.com/app/id123?pt=118224&ct=spring");

    auto note = OrvaneAppIdentifier::app("NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->teamIdentifier(), OrvaneTeamIdentifier::secondaryTeam);
    // NOTE has no store identifier in the settings, and that gives no link instead of a malformed
    // one.
    EXPECT_EQ(note->storeUrl(), std::nullopt);
    EXPECT_EQ(note->baseUrlScheme(), std::nullopt);

    // An unknown identifier yields a null pointer and no exception, so callers must test the
    // result.
    EXPECT_EQ(OrvaneAppIdentifier::app("MISSING"), nullptr);
    // Relies on the environment's earlier install; the second attempt is refused whatever
    // catalogue it brings.
    EXPECT_THROW(OrvaneAppCatalogue::install(OrvaneAppCatalogue()), std::logic_error);
}

TEST(OrvaneAppCatalogue, RefusesBadSettingsWithAClearMessage)
{
    // A valid teams block for the rows about apps, so that those rows can fail only on their apps
    // part.
    const std::string teams = R"("teams": { "primaryTeam": { "providerId": 1, "companyName": "A" },
                                           "secondaryTeam": { "providerId": 2, "companyName": "B" } })";
    struct Case {
        std::string json;
        const char* message;
    };
    // Each row breaks one rule and names a piece of the message expected for it. An identifier may
    // clash in two ways, with the built-in TEST or with an earlier row of the same list. The store
    // identifier becomes part of the link's path, where "12/../3" would point elsewhere, hence
    // digits only.
    const Case cases[] = {
        { "not json", "not a JSON document" },
        { "[]", "top level must be an object" },
        { "{}", "\"teams\" must be an object" },
        { R"({ "teams": { "primaryTeam": { "providerId": 1, "companyName": "A" } } })", "must name both" },
        { R"({ "teams": { "thirdTeam": { "providerId": 1, "companyName": "A" } } })", "unknown team" },
        { R"({ "teams": { "primaryTeam": { "providerId": -1, "companyName": "A" },
                          "secondaryTeam": { "providerId": 2, "companyName": "B" } } })",
            "non-negative integer" },
        { "{" + teams + R"(, "apps": {} })", "\"apps\" must be a list" },
        { "{" + teams + R"(, "apps": [ { "team": "primaryTeam" } ] })", "\"identifier\" must be a string" },
        { "{" + teams + R"(, "apps": [ { "identifier": "TEST", "team": "primaryTeam" } ] })",
            "already taken" },
        { "{" + teams + R"(, "apps": [ { "identifier": "A", "team": "primaryTeam" },
                                        { "identifier": "A", "team": "primaryTeam" } ] })",
            "already taken" },
        { "{" + teams
                + R"(, "apps": [ { "identifier": "A", "storeIdentifier": "12/../3", "team": "primaryTeam" } ] })",
            "digits only" },
        { "{" + teams + R"(, "apps": [ { "identifier": "A", "team": "otherTeam" } ] })", "\"team\" must be" },
        { "{" + teams
                + R"(, "apps": [ { "identifier": "A", "team": "primaryTeam", "urlScheme": "not a url" } ] })",
            "not a valid URL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            OrvaneAppCatalogue::fromJSON(c.json);
            // Reached only if the settings were accepted. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const OrvaneAppCatalogue::Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
        }
    }
}

TEST(OrvaneAppCatalogue, ReadsASettingsFile)
{
    auto path = std::filesystem::path(testing::TempDir()) / "OrvaneAppCatalogueTests.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // fromFile opens it.
    std::ofstream(path) << catalogueJSON;
    auto catalogue = OrvaneAppCatalogue::fromFile(path);
    // Removed before the expectations, because the last one uses the same path to show that a
    // missing file raises the catalogue's own error type.
    std::filesystem::remove(path);
    // Counts the two listed apps only; the built-in TEST row is not among them.
    EXPECT_EQ(catalogue.apps().size(), 2u);
    EXPECT_EQ(catalogue.team(OrvaneTeamIdentifier::secondaryTeam).companyName, "Orvane Studio");
    EXPECT_THROW(OrvaneAppCatalogue::fromFile(path), OrvaneAppCatalogue::Error);
}
