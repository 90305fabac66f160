#pragma once

#include "OrvaneContracts/AppIdentifiers/OrvaneAppIdentifier.h"
#include "OrvaneContracts/AppIdentifiers/OrvaneTeamIdentifier.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace OrvaneContracts {

// The maker's apps and store teams, as the host configures them: a JSON settings file of the form
//
//   { "teams": { "primaryTeam":   { "providerId": 1234, "companyName": "..." },
//                "secondaryTeam": { "providerId": 5678, "companyName": "..." } },
//     "apps": [ { "identifier": "CALC", "storeIdentifier": "123456", "team": "primaryTeam",
//                 "urlScheme": "calc://", "contentUrl": "https://example.com/calc" } ] }
//
// "storeIdentifier" (digits only), "urlScheme" and "contentUrl" may be left out. The row "TEST" is
// built in and may not be configured. The host installs its catalogue once at start-up, before any
// row or team value is read; until then the catalogue is empty (teams with provider id 0).
class OrvaneAppCatalogue {
public:
    struct Team {
        std::int64_t providerId = 0;
        std::string companyName;
    };

    // A settings file or text that cannot be used, with what is wrong and where.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    OrvaneAppCatalogue() = default;

    static OrvaneAppCatalogue fromJSON(std::string_view text);
    static OrvaneAppCatalogue fromFile(const std::filesystem::path& path);

    // Makes `catalogue` the process's catalogue. Throws std::logic_error once a row or a team value
    // of the process's catalogue has been read, since rows are shared for the process.
    static void install(OrvaneAppCatalogue catalogue);
    static const OrvaneAppCatalogue& shared();

    const Team& team(OrvaneTeamIdentifier team) const;
    // The row with that identifier, or none.
    std::shared_ptr<const OrvaneAppIdentifier> app(std::string_view identifier) const;
    const std::vector<std::shared_ptr<const OrvaneAppIdentifier>>& apps() const noexcept { return m_apps; }

private:
    std::array<Team, 2> m_teams {};
    std::vector<std::shared_ptr<const OrvaneAppIdentifier>> m_apps;
};

} // namespace OrvaneContracts
