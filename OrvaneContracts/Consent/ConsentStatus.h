#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace OrvaneContracts {

// The user's answer to a consent request.
enum class ConsentStatus : int {
    unknown = 0,
    approved = 1,
    declined = 2,
};

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::ConsentStatus> {
    using Status = OrvaneContracts::ConsentStatus;
    static constexpr std::array allCases { Status::unknown, Status::approved, Status::declined };
};
