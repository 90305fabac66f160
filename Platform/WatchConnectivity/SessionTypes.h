#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Runtime/Error.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace WatchConnectivity {

// A message: a dictionary with string keys and property-list values.
using Message = Foundation::AnyValue::Dictionary;
// Called once with the receiver's reply.
using ReplyHandler = std::function<void(const Message& reply)>;
// Called once when a message could not be sent or answered.
using ErrorHandler = std::function<void(const Foundation::Error& error)>;

// Raw values as the platform's.
enum class ActivationState { notActivated = 0, inactive = 1, activated = 2 };

// The domain and codes of the session's errors.
inline constexpr std::string_view ErrorDomain = "WCErrorDomain";
enum class ErrorCode : std::int64_t {
    genericError = 7001,
    sessionNotSupported = 7002,
    sessionMissingDelegate = 7003,
    sessionNotActivated = 7004,
    deviceNotPaired = 7005,
    watchAppNotInstalled = 7006,
    notReachable = 7007,
    invalidParameter = 7008,
    payloadTooLarge = 7009,
    payloadUnsupportedTypes = 7010,
    messageReplyFailed = 7011,
    messageReplyTimedOut = 7012,
    deliveryFailed = 7014,
};

Foundation::Error sessionError(ErrorCode code);

} // namespace WatchConnectivity
