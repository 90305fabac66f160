#pragma once

#include "OrvaneContracts/AppIdentifiers/OrvaneTeamIdentifier.h"
#include "Platform/Foundation/Files/URL.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace OrvaneContracts {

// One app of the maker: enough to test whether it is installed, open it through its URL scheme, or
// open its page in the app store with campaign attribution. Immutable once made.
class OrvaneAppIdentifier {
public:
    static std::shared_ptr<const OrvaneAppIdentifier> create(std::string identifier,
        std::string storeIdentifier, OrvaneTeamIdentifier teamIdentifier,
        std::optional<Foundation::URL> baseUrlScheme, std::optional<std::string> contentUrlString);

    // The row for tests: "TEST", no store page, the primary team, no URL scheme, no web page.
    // A constant rather than a function, so that it never meets the test framework's TEST macro.
    static const std::shared_ptr<const OrvaneAppIdentifier> TEST;
    // A row of the process's app catalogue (the host's settings), or none when it has no such app.
    // Rows are made once and shared for the process.
    static std::shared_ptr<const OrvaneAppIdentifier> app(std::string_view identifier);

    // Short code of the app.
    const std::string& identifier() const noexcept { return m_identifier; }
    // The app's numeric identifier in the app store, as text; empty when it has no store page.
    const std::string& storeIdentifier() const noexcept { return m_storeIdentifier; }
    OrvaneTeamIdentifier teamIdentifier() const noexcept { return m_teamIdentifier; }
    // The app's own scheme, used to test for and open the installed app.
    const std::optional<Foundation::URL>& baseUrlScheme() const noexcept { return m_baseUrlScheme; }
    // Address of the app's web page.
    const std::optional<std::string>& contentUrlString() const noexcept { return m_contentUrlString; }

    OrvaneTeamIdentifier teamId() const noexcept { return m_teamIdentifier; }
    const std::string& storeId() const noexcept { return m_storeIdentifier; }
    const std::string& appCode() const noexcept { return m_identifier; }
    const std::string& description() const noexcept { return m_identifier; }

    // The app store's page of the app ("itms-apps://apps.apple.com/app/id" and the store identifier),
    // or none when the app has no store identifier.
    std::optional<Foundation::URL> storeUrl() const;
    // The store page with exactly the query "pt" (the team's provider id), then "ct" (the campaign
    // token, percent-encoded so that it stays one parameter); none when there is no store page.
    std::optional<Foundation::URL> createStoreUrl(std::string_view campaignToken) const;

    static constexpr std::string_view storeUrlPrefix = "itms-apps://apps.apple.com/app/id";

    OrvaneAppIdentifier(const OrvaneAppIdentifier&) = delete;
    OrvaneAppIdentifier& operator=(const OrvaneAppIdentifier&) = delete;

private:
    OrvaneAppIdentifier(std::string identifier, std::string storeIdentifier,
        OrvaneTeamIdentifier teamIdentifier, std::optional<Foundation::URL> baseUrlScheme,
        std::optional<std::string> contentUrlString);

    const std::string m_identifier;
    const std::string m_storeIdentifier;
    const OrvaneTeamIdentifier m_teamIdentifier;
    const std::optional<Foundation::URL> m_baseUrlScheme;
    const std::optional<std::string> m_contentUrlString;
};

} // namespace OrvaneContracts
