/*
 * Tests the helpers that open another app by its URL scheme or its store page. Each test installs
 * a fake application service, tells it which URLs may open, and then reads back the queries and
 * open requests it received. The return value and the completion are checked apart: the first says
 * whether a request was made, the second how it ended. The last test covers a missing service,
 * which ends the process.
 */
#include "FakeApplication.h"
#include "Platform/Foundation/Files/URLComponents.h"
#include "QVFrameworkCoreLogic/Application/OrvaneAppIdentifierExtensions.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Fakes::FakeApplication;
using Fakes::withApplication;
using OrvaneContracts::OrvaneAppIdentifier;
using OrvaneContracts::OrvaneTeamIdentifier;

namespace {

// Varies only the store identifier and the scheme. Without a scheme the identifier gets no URL at
// all, which differs from having one the system cannot open.
std::shared_ptr<const OrvaneAppIdentifier> app(std::string storeIdentifier, std::optional<std::string> scheme)
{
    return OrvaneAppIdentifier::create("CALC", std::move(storeIdentifier), OrvaneTeamIdentifier::primaryTeam,
        scheme ? Foundation::URL::fromString(*scheme) : std::nullopt, std::nullopt);
}

// What a completion saw.
struct Completions {
    std::vector<bool> outcomes;
    // The returned handler points back to this object, so the object must stay in place until the
    // handler has been called.
    OrvaneContracts::Application::OpenCompletionHandler handler()
    {
        return [this](bool opened) { outcomes.push_back(opened); };
    }
};

TEST(OrvaneAppIdentifierExtensions, CanOpenUrlSchemeAsksTheServiceOnlyForAScheme)
{
    auto application = FakeApplication::create();
    application->allowOpening("calc://");
    withApplication(application, [&] {
        EXPECT_FALSE(canOpenUrlScheme(*app("123", std::nullopt)));
        // An app without a scheme is answered with false straight away, so the service has seen no
        // query yet.
        EXPECT_TRUE(application->canOpenQueries().empty());
        EXPECT_TRUE(canOpenUrlScheme(*app("123", "calc://")));
        EXPECT_FALSE(canOpenUrlScheme(*app("123", "note://")));
        EXPECT_EQ(application->canOpenQueries(), (std::vector<std::string> { "calc://", "note://" }));
    });
}

TEST(OrvaneAppIdentifierExtensions, OpenAppMakesARequestOnlyWhenTheSchemeOpens)
{
    auto application = FakeApplication::create();
    application->allowOpening("calc://");
    withApplication(application, [&] {
        Completions closed;
        EXPECT_FALSE(openApp(*app("123", "note://"), closed.handler()));
        // The completion must be called once with false even though no request was made, so a
        // caller waiting on it is not left hanging.
        EXPECT_EQ(closed.outcomes, std::vector<bool> { false });
        EXPECT_FALSE(openApp(*app("123", "note://"))); // no completion: just false
        EXPECT_TRUE(application->openRequests().empty());

        Completions opened;
        EXPECT_TRUE(openApp(*app("123", "calc://"), opened.handler()));
        auto requests = application->openRequests();
        // Inside a lambda a fatal check leaves only the lambda, which is enough to keep the next
        // lines from indexing an empty list.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, "calc://");
        EXPECT_TRUE(requests[0].options.empty());
        EXPECT_EQ(opened.outcomes, std::vector<bool> { true }); // the service's own outcome

        // The request counts as made even when the system then fails to open it.
        application->setOpenOutcome(false);
        Completions failed;
        // Still true, because the return value covers only the making of the request; the failure
        // arrives through the completion.
        EXPECT_TRUE(openApp(*app("123", "calc://"), failed.handler()));
        EXPECT_EQ(failed.outcomes, std::vector<bool> { false });
    });
}

TEST(OrvaneAppIdentifierExtensions, OpenInStoreUsesTheCampaignLinkWhenThereIsAToken)
{
    auto application = FakeApplication::create();
    auto calc = app("123", std::nullopt);
    // The expected link comes from the identifier itself, so the comparison does not repeat how it
    // is built; its query items are checked separately below.
    auto campaign = calc->createStoreUrl("spring")->absoluteString();
    application->allowOpening(campaign);
    // The plain store link is built from the store identifier: 123 becomes id123. Both links must
    // be allowed before the calls, one for each form.
    application->allowOpening("itms-apps://apps.apple.com/app/id123");
    withApplication(application, [&] {
        EXPECT_TRUE(openInStore(*calc, "spring"));
        EXPECT_TRUE(openInStore(*calc));
        auto requests = application->openRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].url, campaign);
        auto items
            = Foundation::URLComponents::fromURL(*Foundation::URL::fromString(campaign), false)->queryItems();
        ASSERT_TRUE(items);
        // Exactly two items in a fixed order, pt and then ct, and the second carries the campaign
        // token passed in, "spring".
        ASSERT_EQ(items->size(), 2u);
        EXPECT_EQ((*items)[0].name, "pt");
        EXPECT_EQ((*items)[1].name, "ct");
        EXPECT_EQ((*items)[1].value, "spring");
        EXPECT_EQ(requests[1].url, "itms-apps://apps.apple.com/app/id123");
    });
}

TEST(OrvaneAppIdentifierExtensions, AnAppWithoutStorePageOrSchemeOpensNothing)
{
    auto application = FakeApplication::create();
    // An empty store identifier means there is no store page, and a campaign token does not change
    // that.
    auto bare = app("", std::nullopt);
    withApplication(application, [&] {
        Completions completions;
        EXPECT_FALSE(openApp(*bare, completions.handler()));
        EXPECT_FALSE(openInStore(*bare, std::nullopt, completions.handler()));
        EXPECT_FALSE(openInStore(*bare, "spring", completions.handler()));
        EXPECT_EQ(completions.outcomes, (std::vector<bool> { false, false, false }));
        EXPECT_TRUE(application->openRequests().empty());
        // With no URL to try, the helpers must not even ask whether one can be opened.
        EXPECT_TRUE(application->canOpenQueries().empty());
    });
}

TEST(OrvaneAppIdentifierExtensions, TheServiceIsLookedUpFirstWhateverTheURL)
{
    // The statement runs in a child process, so its fatal exit does not end the test run. The app
    // has no scheme, which would otherwise give a quiet false; dying here shows that the service
    // lookup comes before that check.
    EXPECT_DEATH(withDependencies([](auto&) {}, [] { openApp(*app("", std::nullopt)); }),
        "Fatal error: Unable to get Application service\\.");
}

} // namespace
