// Fuzzes the fraction calculator's arithmetic, simplification, rectification and approximations
// with operands of any shape and decimals from the whole range: every call must end with a value
// (not-a-number included), never an escaping exception, a crash or a hang.
#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "FractionAbacor/Engine/DecimalToFraction/DecimalToFractionHelper.h"
#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperandMutable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using Foundation::DecimalNumber;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A cursor over the input that gives zeros once the bytes run out, so an input of any length
// decodes to operands without reading past its end.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::uint64_t word()
    {
        std::uint64_t value = 0;
        std::size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
    // Small whole numbers, decimals with a few digits, and values at the edges of the range.
    DecimalNumber decimal()
    {
        // The low three bits choose the shape and the top bit the sign. For example 0x83 is shape
        // 3 and negative: a following word of 1000025 and a byte of 2 give 25 with exponent -2,
        // that is -0.25. Shapes 4 to 7 share the default, so half of the byte values lead to small
        // whole numbers.
        std::uint8_t shape = byte();
        bool negative = shape & 0x80;
        switch (shape & 7) {
        case 0:
            return DecimalNumber::notANumber();
        case 1:
            return negative ? DecimalNumber::minimum() : DecimalNumber::maximum();
        case 2: {
            Foundation::UInt128 mantissa = (static_cast<Foundation::UInt128>(word()) << 64) | word();
            // The remainder keeps the mantissa below 2^126, about 8.5 * 10^37, while the exponent
            // covers -128 to 127.
            return DecimalNumber(
                mantissa % (static_cast<Foundation::UInt128>(1) << 126), int(byte()) - 128, negative);
        }
        case 3:
            return DecimalNumber(word() % 1000000, -int(byte() % 12), negative);
        default:
            return DecimalNumber(word() % 100, 0, negative);
        }
    }
    // An odd byte leaves the part out and uses up nothing more. Past the end of the input the byte
    // is 0, so the part is present and decimal() makes it not-a-number.
    std::optional<DecimalNumber> part()
    {
        if (byte() & 1)
            return std::nullopt;
        return decimal();
    }
    Abacor::FractionOperand operand()
    {
        // The parts are read into locals because the order in which constructor arguments are
        // evaluated is unspecified; reading them there could give one input different meanings
        // under different compilers.
        auto integer = part();
        auto numerator = part();
        auto denominator = part();
        return Abacor::FractionOperand(integer, numerator, denominator, byte() & 1);
    }
};

// Takes the base type, so operands read from the input and results of the arithmetic go through
// the same conversions.
void checkOperand(const Abacor::FractionOperandType& operand)
{
    (void)operand.stringRepresentation();
    (void)operand.isValidNumber();
    (void)operand.numberValue();
    (void)operand.mutable_()->numberValue();
    if (auto rectified = Abacor::ImproperFractionsRectifier::rectify(operand))
        (void)rectified->numberValue();
    Abacor::Fraction value = operand.fractionValue();
    if (auto reduced = Abacor::FractionSimplifier::reduceToLowestTerm(value)) {
        // A reduced fraction carries its sign in the numerator, so its denominator must not be
        // negative. Not-a-number is exempt.
        if (!reduced->result().isNotANumber())
            check(!Abacor::isNegative(reduced->result().denominator()));
    }
    (void)value.fractionOperand();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader reader { data, size };
    switch (reader.byte() % 4) {
    case 0: {
        // Nothing filters out zero denominators or a zero right operand, so division by zero is
        // among the cases that must end with a value.
        Abacor::FractionOperand left = reader.operand();
        Abacor::FractionOperand right = reader.operand();
        checkOperand(left);
        checkOperand(right);
        checkOperand(left.adding(right));
        checkOperand(left.subtracting(right));
        checkOperand(left.multiplying(right));
        checkOperand(left.dividing(right));
        break;
    }
    case 1: {
        DecimalNumber x = reader.decimal();
        DecimalNumber y = reader.decimal();
        (void)Abacor::FractionSimplifier::greatestCommonDivisor(x, y);
        (void)Abacor::FractionSimplifier::reduceToLowestTerm(Abacor::Fraction(x, y));
        break;
    }
    case 2: {
        // The precision comes from the same reader as the number, so it can be zero, negative or
        // not-a-number.
        DecimalNumber number = reader.decimal();
        DecimalNumber precision = reader.decimal();
        Abacor::Fraction fraction = Abacor::DecimalToFractionHelper::approximation(number, precision);
        if (!fraction.isNotANumber())
            check(!Abacor::isNegative(fraction.denominator()));
        break;
    }
    default: {
        double number = 0;
        double precision = 0;
        // Copying raw bits reaches infinities, NaNs and subnormals, which the decimal shapes above
        // cannot express. The result is not examined; the call only has to return.
        std::uint64_t bits = reader.word();
        std::memcpy(&number, &bits, sizeof number);
        bits = reader.word();
        std::memcpy(&precision, &bits, sizeof precision);
        (void)Abacor::DecimalToFractionHelper::approximation(number, precision);
        break;
    }
    }
    return 0;
}
