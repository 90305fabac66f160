/*
 * Defines the ten digit keys as an enumeration, with the templates that list, encode and decode
 * them. Encoding writes the raw integer; decoding accepts an integer just when it matches an
 * enumerator, so 7 gives seven and 10 fails.
 */
#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string>

namespace Abacor {

// One digit key; coded as its raw value.
enum class FractionEquationComposerOperandDigitInput : int {
    // Each raw value is the digit itself. The debug text and the coded form both rely on this, so
    // the numbers must stay as they are.
    zero = 0,
    one = 1,
    two = 2,
    three = 3,
    four = 4,
    five = 5,
    six = 6,
    seven = 7,
    eight = 8,
    nine = 9,
};

// "Digit input: " and the raw value.
ABACOR_EXPORT std::string debugDescription(FractionEquationComposerOperandDigitInput digit);

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::FractionEquationComposerOperandDigitInput> {
    using Digit = Abacor::FractionEquationComposerOperandDigitInput;
    // Listed by hand in ascending order; the compiler does not compare it with the enumeration.
    static constexpr std::array allCases { Digit::zero, Digit::one, Digit::two, Digit::three, Digit::four,
        Digit::five, Digit::six, Digit::seven, Digit::eight, Digit::nine };
};

template<> struct Foundation::Encodable<Abacor::FractionEquationComposerOperandDigitInput> {
    static void encode(Encoder& encoder, Abacor::FractionEquationComposerOperandDigitInput digit)
    {
        encoder.encodeInt64(Swift::rawValue(digit));
    }
};

// A value outside 0 to 9 is corrupted data (a thrown Foundation::DecodingError).
template<> struct Foundation::Decodable<Abacor::FractionEquationComposerOperandDigitInput> {
    static Abacor::FractionEquationComposerOperandDigitInput decode(const Decoder& decoder)
    {
        int raw = decoder.decode<int>();
        auto digit = Swift::fromRaw<Abacor::FractionEquationComposerOperandDigitInput>(raw);
        // The optional is empty here, so fail() must throw before the dereference below is
        // reached.
        if (!digit)
            decoder.fail(DecodingError::Kind::dataCorrupted,
                "Cannot initialize FractionEquationComposerOperandDigitInput from invalid Int value "
                    + std::to_string(raw));
        return *digit;
    }
};
