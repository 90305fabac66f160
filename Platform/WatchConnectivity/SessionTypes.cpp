/*
 * Turns a session error code into a Foundation error by pairing the shared domain and the code's
 * raw number with a fixed English sentence.
 */
#include "Platform/WatchConnectivity/SessionTypes.h"

#include <string>

namespace WatchConnectivity {

namespace {

std::string descriptionOf(ErrorCode code)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a code added without a text.
    switch (code) {
    case ErrorCode::sessionNotSupported:
        return "WatchConnectivity session is not supported on this device.";
    case ErrorCode::sessionMissingDelegate:
        return "WatchConnectivity session has no delegate.";
    case ErrorCode::sessionNotActivated:
        return "WatchConnectivity session has not been activated.";
    case ErrorCode::deviceNotPaired:
        return "The device is not paired.";
    case ErrorCode::watchAppNotInstalled:
        return "The counterpart app is not installed.";
    case ErrorCode::notReachable:
        return "The counterpart is not reachable.";
    case ErrorCode::invalidParameter:
        return "A parameter is invalid.";
    case ErrorCode::payloadTooLarge:
        return "The payload is too large.";
    case ErrorCode::payloadUnsupportedTypes:
        return "The payload holds unsupported types.";
    case ErrorCode::messageReplyFailed:
        return "The message reply failed.";
    case ErrorCode::messageReplyTimedOut:
        return "The message reply took too long.";
    case ErrorCode::deliveryFailed:
        return "The message could not be delivered.";
    // Leaves the switch for the general text, which also serves a value matching no enumerator, so
    // every path returns a string.
    case ErrorCode::genericError:
        break;
    }
    return "WatchConnectivity error.";
}

} // namespace

Foundation::Error sessionError(ErrorCode code)
{
    // For example, notReachable gives code 7007 with "The counterpart is not reachable.";
    // renumbering an enumerator therefore changes the code callers see.
    return Foundation::Error::withDescription(
        std::string(ErrorDomain), static_cast<std::int64_t>(code), descriptionOf(code));
}

} // namespace WatchConnectivity
