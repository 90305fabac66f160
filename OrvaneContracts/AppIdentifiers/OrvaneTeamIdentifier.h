#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>
#include <string>

namespace OrvaneContracts {

// The maker's two store teams (developer accounts). Their provider ids and company names are
// deployment settings, read from the process's app catalogue (OrvaneAppCatalogue).
enum class OrvaneTeamIdentifier : int {
    primaryTeam = 0,
    secondaryTeam = 1,
};

// The team's numeric provider id in the app store; 0 while the host has installed no catalogue.
std::int64_t identifier(OrvaneTeamIdentifier team);
// The team's company name; empty while the host has installed no catalogue.
std::string description(OrvaneTeamIdentifier team);

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::OrvaneTeamIdentifier> {
    using Team = OrvaneContracts::OrvaneTeamIdentifier;
    static constexpr std::array allCases { Team::primaryTeam, Team::secondaryTeam };
};
