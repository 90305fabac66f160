/*
 * Decides what a failed decimal operation does: throw, become not-a-number, or keep its rounded
 * result.
 */
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"

#include "Platform/Foundation/Runtime/Exception.h"

#include <fmt/format.h>

namespace Foundation {

bool DecimalNumberHandler::exceptionDuringOperation(std::string_view operation, CalculationError error) const
{
    // Throws, so a return that follows a call to it is reached only when the switch for that error
    // is off.
    auto raise = [&](std::string_view name, std::string_view what) {
        throw Exception(std::string(name), fmt::format("NSDecimalNumber {} in {}", what, operation));
    };
    switch (error) {
    case CalculationError::noError:
        return false;
    case CalculationError::lossOfPrecision:
        if (m_raiseOnExactness)
            raise(DecimalNumberExactnessException, "loss of precision");
        return false;
    case CalculationError::underflow:
        if (m_raiseOnUnderflow)
            raise(DecimalNumberUnderflowException, "underflow");
        return true;
    case CalculationError::overflow:
        if (m_raiseOnOverflow)
            raise(DecimalNumberOverflowException, "overflow");
        return true;
    case CalculationError::divideByZero:
        if (m_raiseOnDivideByZero)
            raise(DecimalNumberDivideByZeroException, "division by zero");
        return true;
    }
    // Reached only by a value that is none of the enumerators, since each case returns or throws;
    // it counts as a failure.
    return true;
}

} // namespace Foundation
