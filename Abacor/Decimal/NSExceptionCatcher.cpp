/*
 * Turns a raised Foundation::Exception into a value and back into a throw: catchException returns
 * it inside the std::any, and catch_ looks for it there and throws it again.
 */
#include "Abacor/Decimal/NSExceptionCatcher.h"

namespace Abacor {

std::any catchException(const std::function<std::any()>& block)
{
    try {
        return block();
    } catch (const Foundation::Exception& exception) {
        return std::any(exception);
    }
}

void NSExceptionCatcher::catch_(const std::function<void()>& operation)
{
    std::any result = catchException([&]() -> std::any {
        operation();
        return {};
    });
    // An operation that finished leaves the std::any empty, so this cast gives null.
    if (auto* exception = std::any_cast<Foundation::Exception>(&result))
        throw *exception;
}

Foundation::Error NSExceptionCatcher::error(std::string_view message)
{
    return Foundation::Error::withDescription(std::string(errorDomain), errorCode, std::string(message));
}

} // namespace Abacor
