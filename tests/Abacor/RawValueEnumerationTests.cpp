/*
 * Supplies five Abacor enumerations to a shared typed test suite that works on raw values. For
 * each one a struct names the type, pairs its enumerators with the integers expected for them, and
 * lists integers outside that table. The structs go into one type list, and the macro at the end
 * runs the suite for every entry. The tables repeat the numbers by hand, so renumbering an
 * enumerator means editing its row too.
 */
#include "Platform/Testing/RawValueEnumerationTests.h"

#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "FractionAbacor/ClearMode/ClearMode.h"
#include "FractionAbacor/Equation/Formatter/FractionResultMode.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorError.h"
#include "FractionAbacor/Model/FractionEquationComposerOperandDigitInput.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using Testing::RawCase;

struct ClearModeRawValues {
    using Enum = Abacor::ClearMode;
    static constexpr RawCase<Enum> cases[] { { Enum::clear, 0 }, { Enum::allClear, 1 } };
    // Only the first integer past the last case; the other four tables list -1 as well.
    static constexpr int unknown[] { 2 };
};

struct DigitInputRawValues {
    using Enum = Abacor::FractionEquationComposerOperandDigitInput;
    static constexpr RawCase<Enum> cases[] { { Enum::zero, 0 }, { Enum::one, 1 }, { Enum::two, 2 },
        { Enum::three, 3 }, { Enum::four, 4 }, { Enum::five, 5 }, { Enum::six, 6 }, { Enum::seven, 7 },
        { Enum::eight, 8 }, { Enum::nine, 9 } };
    static constexpr int unknown[] { 10, -1 };
};

struct FractionResultModeRawValues {
    using Enum = Abacor::FractionResultMode;
    static constexpr RawCase<Enum> cases[] { { Enum::mixed, 0 }, { Enum::improper, 1 },
        { Enum::rational, 2 } };
    static constexpr int unknown[] { 3, -1 };
};

struct ValidatorErrorTypeRawValues {
    using Enum = Abacor::FractionEquationValidatorError::ErrorType;
    static constexpr RawCase<Enum> cases[] { { Enum::missingNumerator, 0 }, { Enum::missingDenominator, 1 },
        { Enum::denominatorIsZero, 2 }, { Enum::doubleOperator, 3 }, { Enum::doubleOperand, 4 },
        { Enum::invalidStartOfEquation, 5 }, { Enum::invalidEndOfEquation, 6 } };
    static constexpr int unknown[] { 7, -1 };
};

struct OperatorPrecedenceRawValues {
    using Enum = Abacor::QVCalculatorOperatorPrecedence;
    static constexpr RawCase<Enum> cases[] { { Enum::lowest, 0 }, { Enum::additive, 1 },
        { Enum::multiplicative, 2 }, { Enum::exponential, 3 }, { Enum::unary, 4 } };
    // Held as 64-bit integers where the other tables use int, so the suite has to accept either
    // element type.
    static constexpr std::int64_t unknown[] { 5, -1 };
};

using Enumerations = testing::Types<ClearModeRawValues, DigitInputRawValues, FractionResultModeRawValues,
    ValidatorErrorTypeRawValues, OperatorPrecedenceRawValues>;

} // namespace

namespace Testing {

// GoogleTest looks for the suite's generated names in the enclosing namespace, hence Testing here.
INSTANTIATE_TYPED_TEST_SUITE_P(Abacor, RawValueEnumeration, Enumerations);

} // namespace Testing
