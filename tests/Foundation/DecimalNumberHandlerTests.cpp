/*
 * Checks the object that decides what a failed decimal operation does: raise a named exception, or
 * tell the caller whether to give not-a-number. The first test reads the default settings; the
 * second runs a table of errors past one handler with its switches on and another with them off.
 */
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"
#include "Platform/Foundation/Runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

using Foundation::CalculationError;
using Foundation::DecimalNumberHandler;
using Foundation::RoundingMode;

TEST(DecimalNumberHandlerTest, DefaultIsPlainWithoutScaleAndRaisesOnAllButPrecision)
{
    constexpr DecimalNumberHandler handler = DecimalNumberHandler::default_();
    EXPECT_EQ(handler.roundingMode(), RoundingMode::plain);
    EXPECT_EQ(handler.scale(), Foundation::DecimalNoScale);
    EXPECT_FALSE(handler.raiseOnExactness());
    EXPECT_TRUE(handler.raiseOnOverflow());
    EXPECT_TRUE(handler.raiseOnUnderflow());
    EXPECT_TRUE(handler.raiseOnDivideByZero());
    // Pins the enumerators' numbers as well, so reordering either enum breaks this test.
    EXPECT_EQ(static_cast<int>(RoundingMode::bankers), 3);
    EXPECT_EQ(static_cast<int>(CalculationError::divideByZero), 4);
}

TEST(DecimalNumberHandlerTest, EachSwitchRaisesItsExceptionOrGivesNotANumber)
{
    struct Case {
        CalculationError error;
        const char* name;
        bool notANumberWhenQuiet;
    } cases[] = {
        { CalculationError::lossOfPrecision, "NSDecimalNumberExactnessException", false },
        { CalculationError::underflow, "NSDecimalNumberUnderflowException", true },
        { CalculationError::overflow, "NSDecimalNumberOverflowException", true },
        { CalculationError::divideByZero, "NSDecimalNumberDivideByZeroException", true },
    };
    DecimalNumberHandler loud(RoundingMode::plain, 0, true, true, true, true);
    DecimalNumberHandler quiet(RoundingMode::plain, 0, false, false, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            loud.exceptionDuringOperation("multiplying", c.error);
            ADD_FAILURE() << "did not raise";
        } catch (const Foundation::Exception& exception) {
            EXPECT_EQ(exception.name(), c.name);
            EXPECT_NE(exception.reason().find("multiplying"), std::string::npos);
        }
        // With the switch off the call returns: true means the result becomes not-a-number, while
        // loss of precision gives false because the rounded value still stands.
        EXPECT_EQ(quiet.exceptionDuringOperation("multiplying", c.error), c.notANumberWhenQuiet);
    }
    // No error means no exception, even with all four switches on.
    EXPECT_FALSE(loud.exceptionDuringOperation("adding", CalculationError::noError));
}

} // namespace
