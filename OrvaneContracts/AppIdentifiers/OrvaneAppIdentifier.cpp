#include "OrvaneContracts/AppIdentifiers/OrvaneAppIdentifier.h"

#include "OrvaneContracts/AppIdentifiers/OrvaneAppCatalogue.h"
#include "Platform/Foundation/Files/URLComponents.h"

#include <string>

namespace OrvaneContracts {

// Not registered under its run-time name "OrvaneContracts.OrvaneAppIdentifier": the run-time
// registry (Foundation::RuntimeClass) makes instances with a parameterless constructor, and an app
// identifier has none (it is made only with its five fields, and the catalogue's rows are shared
// constants). What the name exposes, its description, is `description()`, the identifier; hosts
// reach the rows through TEST and app(identifier).
OrvaneAppIdentifier::OrvaneAppIdentifier(std::string identifier, std::string storeIdentifier,
    OrvaneTeamIdentifier teamIdentifier, std::optional<Foundation::URL> baseUrlScheme,
    std::optional<std::string> contentUrlString)
    : m_identifier(std::move(identifier))
    , m_storeIdentifier(std::move(storeIdentifier))
    , m_teamIdentifier(teamIdentifier)
    , m_baseUrlScheme(std::move(baseUrlScheme))
    , m_contentUrlString(std::move(contentUrlString))
{ }

std::shared_ptr<const OrvaneAppIdentifier> OrvaneAppIdentifier::create(std::string identifier,
    std::string storeIdentifier, OrvaneTeamIdentifier teamIdentifier,
    std::optional<Foundation::URL> baseUrlScheme, std::optional<std::string> contentUrlString)
{
    return std::shared_ptr<const OrvaneAppIdentifier>(new OrvaneAppIdentifier(std::move(identifier),
        std::move(storeIdentifier), teamIdentifier, std::move(baseUrlScheme), std::move(contentUrlString)));
}

const std::shared_ptr<const OrvaneAppIdentifier> OrvaneAppIdentifier::TEST
    = create("TEST", "", OrvaneTeamIdentifier::primaryTeam, std::nullopt, std::nullopt);

std::shared_ptr<const OrvaneAppIdentifier> OrvaneAppIdentifier::app(std::string_view identifier)
{
    return OrvaneAppCatalogue::shared().app(identifier);
}

std::optional<Foundation::URL> OrvaneAppIdentifier::storeUrl() const
{
    if (m_storeIdentifier.empty())
        return std::nullopt;
    return Foundation::URL::fromString(std::string(storeUrlPrefix) + m_storeIdentifier);
}

std::optional<Foundation::URL> OrvaneAppIdentifier::createStoreUrl(std::string_view campaignToken) const
{
    auto url = storeUrl();
    if (!url)
        return std::nullopt;
    auto components = Foundation::URLComponents::fromURL(*url, false);
    if (!components)
        return std::nullopt;
    components->setQueryItems(std::vector<Foundation::URLQueryItem> {
        { "pt", std::to_string(OrvaneContracts::identifier(m_teamIdentifier)) },
        { "ct", std::string(campaignToken) },
    });
    return components->url();
}

} // namespace OrvaneContracts
