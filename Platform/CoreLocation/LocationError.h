#pragma once

#include "Platform/Foundation/Runtime/Error.h"

#include <cstdint>
#include <string_view>

namespace CoreLocation {

// The domain of location errors.
inline constexpr std::string_view ErrorDomain = "kCLErrorDomain";

// The codes of the location domain that a manager reports here.
struct LocationError {
    enum Code : std::int64_t {
        locationUnknown = 0, // no fix for now; the manager keeps trying
        denied = 1, // the user refused location services to the app
        network = 2,
    };

    // An error of the location domain with this code and the given user info.
    static Foundation::Error error(Code code, Foundation::UserInfo userInfo = {})
    {
        return Foundation::Error(std::string(ErrorDomain), code, std::move(userInfo));
    }

    // Whether the error is of the location domain with this code.
    static bool is(const Foundation::Error& error, Code code)
    {
        return error.domain() == ErrorDomain && error.code() == code;
    }
};

} // namespace CoreLocation
