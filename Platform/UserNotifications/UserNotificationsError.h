#pragma once

#include <cstdint>
#include <string_view>

namespace UserNotifications {

// The domain of the errors this framework raises (as Foundation::Error values) and their codes, as
// the platform numbers them.
inline constexpr std::string_view ErrorDomain = "UNErrorDomain";

enum class ErrorCode : std::int64_t {
    attachmentInvalidURL = 100,
    attachmentUnrecognizedType = 101,
    attachmentInvalidFileSize = 102,
    attachmentNotInDataStore = 103,
    attachmentMoveIntoDataStoreFailed = 104,
    attachmentCorrupt = 105,
};

} // namespace UserNotifications
