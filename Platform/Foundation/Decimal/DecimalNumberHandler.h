#pragma once

#include <cstdint>
#include <string_view>

namespace Foundation {

// How a decimal result is rounded to the digits it keeps. Raw values are the platform's.
enum class RoundingMode : std::uint8_t {
    plain = 0, // halves away from zero
    down = 1, // toward negative infinity
    up = 2, // toward positive infinity
    bankers = 3, // halves to the even digit
};

// What went wrong in a decimal operation. Raw values are the platform's.
enum class CalculationError : std::uint8_t {
    noError = 0,
    lossOfPrecision = 1,
    underflow = 2,
    overflow = 3,
    divideByZero = 4,
};

// The names of the exceptions that decimal arithmetic raises.
inline constexpr std::string_view DecimalNumberExactnessException = "NSDecimalNumberExactnessException";
inline constexpr std::string_view DecimalNumberOverflowException = "NSDecimalNumberOverflowException";
inline constexpr std::string_view DecimalNumberUnderflowException = "NSDecimalNumberUnderflowException";
inline constexpr std::string_view DecimalNumberDivideByZeroException = "NSDecimalNumberDivideByZeroException";

// "No scale": results keep every digit they can (up to 38 significant ones).
inline constexpr short DecimalNoScale = 32767;

// A decimal behaviour: the rounding mode, the scale results are rounded to (digits after the
// decimal point; negative rounds to tens, hundreds, ...), and whether each kind of failure raises
// a Foundation::Exception. A failure that does not raise gives not-a-number, except loss of
// precision, which gives the rounded value.
class DecimalNumberHandler {
public:
    constexpr DecimalNumberHandler(RoundingMode roundingMode, short scale, bool raiseOnExactness,
        bool raiseOnOverflow, bool raiseOnUnderflow, bool raiseOnDivideByZero)
        : m_roundingMode(roundingMode)
        , m_scale(scale)
        , m_raiseOnExactness(raiseOnExactness)
        , m_raiseOnOverflow(raiseOnOverflow)
        , m_raiseOnUnderflow(raiseOnUnderflow)
        , m_raiseOnDivideByZero(raiseOnDivideByZero)
    { }

    // Plain rounding, no scale; raises on overflow, underflow and division by zero, never on loss
    // of precision.
    static constexpr DecimalNumberHandler default_()
    {
        return DecimalNumberHandler(RoundingMode::plain, DecimalNoScale, false, true, true, true);
    }

    constexpr RoundingMode roundingMode() const { return m_roundingMode; }
    constexpr short scale() const { return m_scale; }
    constexpr bool raiseOnExactness() const { return m_raiseOnExactness; }
    constexpr bool raiseOnOverflow() const { return m_raiseOnOverflow; }
    constexpr bool raiseOnUnderflow() const { return m_raiseOnUnderflow; }
    constexpr bool raiseOnDivideByZero() const { return m_raiseOnDivideByZero; }

    // Called by an operation (named for the message) that met `error`. Raises the matching
    // Foundation::Exception when its switch is on; otherwise tells whether the result becomes
    // not-a-number (true for every error but loss of precision).
    bool exceptionDuringOperation(std::string_view operation, CalculationError error) const;

private:
    RoundingMode m_roundingMode;
    short m_scale;
    bool m_raiseOnExactness;
    bool m_raiseOnOverflow;
    bool m_raiseOnUnderflow;
    bool m_raiseOnDivideByZero;
};

} // namespace Foundation
