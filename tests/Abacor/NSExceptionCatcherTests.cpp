/*
 * Pins how an exception raised by the platform's decimal code travels from a callback to the
 * caller. catchException hands it back as a value inside std::any, while the catch_ forms throw it
 * to their caller. A missing result, or one of the wrong type, becomes a Foundation::Error with
 * the trap's own domain and code. C++ exceptions of other types pass through unchanged.
 */
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Abacor::NSExceptionCatcher;
using Foundation::DecimalNumber;

// Only builds the exception. A test either raises it inside a callback or returns it as an
// ordinary result.
Foundation::Exception overflow()
{
    return Foundation::Exception("NSDecimalNumberOverflowException", "too big");
}

// The trap's own error for `message`, as the caller receives it.
void expectTrapError(const std::function<void()>& operation, std::string_view message)
{
    // Only Foundation::Error is caught, so any other exception leaves this function and fails the
    // calling test.
    try {
        operation();
        ADD_FAILURE() << "no error";
    } catch (const Foundation::Error& error) {
        EXPECT_EQ(error.domain(), "NSExceptionCatcher");
        EXPECT_EQ(error.code(), -1);
        EXPECT_EQ(Foundation::stringValue(error.userInfo(), Foundation::LocalizedDescriptionKey), message);
    }
}

TEST(NSExceptionCatcherTest, CatchExceptionGivesTheResultOrTheRaisedException)
{
    std::any result = Abacor::catchException([] { return std::any(std::string("done")); });
    EXPECT_EQ(std::any_cast<std::string>(result), "done");

    // The return type has to be written out, because a body without a return statement would be
    // deduced as void.
    std::any raised = Abacor::catchException([]() -> std::any { overflow().raise(); });
    // The pointer form of any_cast gives null on a mismatch, and ASSERT stops the test before the
    // value cast below could throw bad_any_cast.
    ASSERT_NE(std::any_cast<Foundation::Exception>(&raised), nullptr);
    EXPECT_EQ(std::any_cast<Foundation::Exception>(raised).name(), "NSDecimalNumberOverflowException");

    // Here an empty result is no error; it becomes one only in the typed forms tested further
    // down.
    EXPECT_FALSE(Abacor::catchException([] { return std::any(); }).has_value());
    // Only the platform's exceptions are trapped.
    EXPECT_THROW(
        Abacor::catchException([]() -> std::any { throw std::runtime_error("other"); }), std::runtime_error);
}

TEST(NSExceptionCatcherTest, FormWithoutResultThrowsOnlyForARaisedException)
{
    bool ran = false;
    // The lambda returns void, which selects the form without a result.
    NSExceptionCatcher::catch_([&] { ran = true; });
    EXPECT_TRUE(ran);
    try {
        NSExceptionCatcher::catch_([] { overflow().raise(); });
        ADD_FAILURE() << "no exception";
    } catch (const Foundation::Exception& exception) {
        EXPECT_EQ(exception.name(), "NSDecimalNumberOverflowException");
        EXPECT_EQ(exception.reason(), "too big");
    }
    EXPECT_THROW(NSExceptionCatcher::catch_([] { throw std::logic_error("other"); }), std::logic_error);
}

TEST(NSExceptionCatcherTest, GenericFormGivesTheResultOrThrows)
{
    EXPECT_EQ(NSExceptionCatcher::catch_([] { return DecimalNumber(1).adding(DecimalNumber(2)); }),
        DecimalNumber(3));
    EXPECT_EQ(NSExceptionCatcher::catch_([] { return std::optional<int>(4); }), std::optional<int>(4));
    auto shared = std::make_shared<int>(5);
    // Shared pointers compare by address, so this proves that the same object comes back.
    EXPECT_EQ(NSExceptionCatcher::catch_([&] { return shared; }), shared);

    // A decimal failure comes out as the platform exception; the caller makes not-a-number of it.
    DecimalNumber result;
    try {
        // The product is beyond the decimal range, so the call throws before the assignment and
        // the handler sets the result.
        result = NSExceptionCatcher::catch_(
            [] { return DecimalNumber::maximum().multiplying(DecimalNumber(10)); });
    } catch (const Foundation::Exception& exception) {
        EXPECT_EQ(exception.name(), "NSDecimalNumberOverflowException");
        result = DecimalNumber::notANumber();
    }
    EXPECT_TRUE(result.isNaN());

    // A plain result's raised exception comes out whole, other errors pass, and an exception that
    // is the result is given back.
    try {
        (void)NSExceptionCatcher::catch_([]() -> int { overflow().raise(); });
        ADD_FAILURE() << "no exception";
    } catch (const Foundation::Exception& exception) {
        EXPECT_EQ(exception.name(), "NSDecimalNumberOverflowException");
        EXPECT_EQ(exception.reason(), "too big");
    }
    EXPECT_THROW((void)NSExceptionCatcher::catch_([]() -> int { throw std::runtime_error("other"); }),
        std::runtime_error);
    // The exception is returned, not raised, so it must arrive as the value whose name is read
    // here.
    EXPECT_EQ(
        NSExceptionCatcher::catch_([] { return overflow(); }).name(), "NSDecimalNumberOverflowException");
}

TEST(NSExceptionCatcherTest, TrapsOwnErrorsForNothingAndForAWrongType)
{
    // An empty optional and a null shared pointer both count as nothing. One check uses the
    // message constant and the other spells out the text.
    expectTrapError([] { (void)NSExceptionCatcher::catch_([] { return std::optional<DecimalNumber>(); }); },
        NSExceptionCatcher::nilResultMessage);
    expectTrapError([] { (void)NSExceptionCatcher::catch_([] { return std::shared_ptr<int>(); }); },
        "NSExceptionCatcher result was nil");
    // An int is present, yet it is neither the wanted DecimalNumber nor an exception, which leaves
    // the third outcome.
    expectTrapError([] { (void)NSExceptionCatcher::unwrap<DecimalNumber>(std::any(42)); },
        "NSExceptionCatcher invalid result, not nil but not of expected type or of type `NSException`");
    // The result test comes before the exception test.
    EXPECT_EQ(NSExceptionCatcher::unwrap<Foundation::Exception>(std::any(overflow())).name(),
        "NSDecimalNumberOverflowException");
}

} // namespace
