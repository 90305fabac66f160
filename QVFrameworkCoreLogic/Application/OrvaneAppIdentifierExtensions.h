#pragma once

#include "OrvaneContracts/AppIdentifiers/OrvaneAppIdentifier.h"
#include "OrvaneContracts/Services/Application.h"

#include <optional>
#include <string_view>

// Cross-promotion through the `Application` service, looked up in the process-wide services at each
// call (a missing service stops the program). They run on the caller's thread.
namespace QVFrameworkCoreLogic {

// Whether the app's URL scheme can be opened (it is installed); false, without asking the service,
// for an app without a scheme.
bool canOpenUrlScheme(const OrvaneContracts::OrvaneAppIdentifier& app);

// Opens the app through its URL scheme. Returns whether an open request was made; when none is made
// (no scheme, or it cannot be opened), the completion, if any, is called once with false. Otherwise
// the service calls the completion with its outcome.
bool openApp(const OrvaneContracts::OrvaneAppIdentifier& app,
    OrvaneContracts::Application::OpenCompletionHandler completionHandler = nullptr);

// Opens the app's store page: the campaign link ("pt" and "ct") when a token is given and the link
// can be made, otherwise the plain store link. Results and completion as openApp.
bool openInStore(const OrvaneContracts::OrvaneAppIdentifier& app,
    std::optional<std::string_view> campaignToken = std::nullopt,
    OrvaneContracts::Application::OpenCompletionHandler completionHandler = nullptr);

} // namespace QVFrameworkCoreLogic
