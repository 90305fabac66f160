/*
 * Decides which URL stands for an app or its store page and asks the application service to open
 * it. The two opening functions only choose the URL; both end in one helper, which keeps their
 * return value and completion behaviour the same.
 */
#include "QVFrameworkCoreLogic/Application/OrvaneAppIdentifierExtensions.h"

#include "QVFrameworkCoreLogic/Services/Services.h"

namespace QVFrameworkCoreLogic {

namespace {

using OrvaneContracts::Application;

bool openURL(
    const std::optional<Foundation::URL>& url, const Application::OpenCompletionHandler& completionHandler)
{
    // The service is looked up first, whatever the URL.
    auto application = Services::default_()->get<Application>();
    // The empty URL is tested first, so the dereference on the right is reached only when there is
    // a value.
    if (!url || !application->canOpenURL(*url)) {
        // Calling an empty std::function throws, hence the test; the handler runs here before the
        // function returns.
        if (completionHandler)
            completionHandler(false);
        return false;
    }
    application->open(*url, {}, completionHandler);
    return true;
}

} // namespace

bool canOpenUrlScheme(const OrvaneContracts::OrvaneAppIdentifier& app)
{
    const auto& scheme = app.baseUrlScheme();
    if (!scheme)
        return false;
    return Services::default_()->get<Application>()->canOpenURL(*scheme);
}

bool openApp(const OrvaneContracts::OrvaneAppIdentifier& app,
    OrvaneContracts::Application::OpenCompletionHandler completionHandler)
{
    return openURL(app.baseUrlScheme(), completionHandler);
}

bool openInStore(const OrvaneContracts::OrvaneAppIdentifier& app,
    std::optional<std::string_view> campaignToken,
    OrvaneContracts::Application::OpenCompletionHandler completionHandler)
{
    // Only a campaign link that cannot be made falls through to the plain one; a link that was
    // made but cannot be opened ends in false.
    if (campaignToken) {
        if (auto campaignUrl = app.createStoreUrl(*campaignToken))
            return openURL(campaignUrl, completionHandler);
    }
    return openURL(app.storeUrl(), completionHandler);
}

} // namespace QVFrameworkCoreLogic
