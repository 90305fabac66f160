/*
 * Checks the remainder, sign and ordering functions that Abacor adds to decimal numbers. The
 * remainder is tested twice: against a table of chosen edge cases, and against Python, which gets
 * random operands through a temporary file and writes its answers to another. Signs and ordering
 * are then checked at zero, at both ends of the range and for not-a-number, which has a fixed
 * place in the order.
 */
#include "Abacor/Decimal/DecimalNumberExtension.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Foundation::DecimalNumber;

DecimalNumber d(const char* text)
{
    return DecimalNumber(text);
}

TEST(DecimalNumberExtensionTest, RemainderOfTruncatedDivisionFollowsTheDividend)
{
    // The quotient is cut towards zero: -7 / 2 gives -3, which leaves -1. Equally -0.25 / 0.1
    // gives -2 and leaves -0.05. A zero divisor gives not-a-number.
    struct Case {
        const char* dividend;
        const char* divisor;
        const char* expected;
    } cases[] = {
        { "7", "2", "1" },
        { "-7", "2", "-1" },
        { "7", "-2", "1" },
        { "-7", "-2", "-1" },
        { "7.5", "2", "1.5" },
        { "0", "5", "0" },
        { "1.5", "3", "1.5" },
        { "-0.25", "0.1", "-0.05" },
        { "7", "0", "NaN" },
        { "NaN", "2", "NaN" },
        { "7", "NaN", "NaN" },
        // Quotients beyond 38 digits: the remainder is still exact.
        { "1e40", "97", "91" },
        { "1e127", "3", "1" },
        { "-1e127", "7e-128", "-6e-128" },
        { "12345678901234567890123456789012345678", "1e-100", "0" },
        { "5e-128", "1e100", "5e-128" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dividend << " % " << c.divisor);
        // The operator is called by its full name because the operands belong to Foundation, so
        // argument lookup would not search Abacor. For -1e127 and 7e-128 the exact answer comes
        // from 10^255 modulo 7, which is 6, hence -6e-128.
        EXPECT_EQ(Abacor::operator%(d(c.dividend), d(c.divisor)), d(c.expected));
    }
}

// Random operands of every size and exponent, against Python's decimal module with a precision that
// holds every quotient whole.
TEST(DecimalNumberExtensionTest, RemainderAgreesWithPythonsDecimalModule)
{
    // The fixed seed repeats the same operands at each run, so a failure can be reproduced.
    std::mt19937_64 random(27);
    auto randomDecimal = [&] {
        int digits = std::uniform_int_distribution<int>(1, 38)(random);
        std::string mantissa;
        // The first digit is 1 to 9, so the mantissa keeps its full length and no operand is zero.
        // A zero divisor would make the Python script fail.
        for (int digit = 0; digit < digits; ++digit)
            mantissa
                += static_cast<char>('0' + std::uniform_int_distribution<int>(digit == 0 ? 1 : 0, 9)(random));
        // Mostly exponents near each other, some across the whole range.
        int exponent = random() % 4 == 0 ? std::uniform_int_distribution<int>(-128, 127 - digits + 1)(random)
                                         : std::uniform_int_distribution<int>(-12, 12)(random);
        // In the wide case the exponent ends at 127 - digits + 1. With 38 digits that is 90, which
        // puts the leading digit at 10^127.
        std::string text = (random() % 2 ? "-" : "") + mantissa + "e" + std::to_string(exponent);
        return DecimalNumber(std::string_view(text));
    };
    std::vector<std::pair<DecimalNumber, DecimalNumber>> operands;
    for (int index = 0; index < 3000; ++index)
        operands.emplace_back(randomDecimal(), randomDecimal());

    // The process id keeps test programs that run at the same time out of each other's files.
    auto directory = std::filesystem::temp_directory_path() / ("remainder-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    {
        // The enclosing block closes this stream at its end, so the operands are fully written
        // before Python reads them.
        std::ofstream input(directory / "operands.txt");
        for (const auto& [dividend, divisor] : operands)
            input << dividend.description() << ' ' << divisor.description() << '\n';
        // Python refuses a remainder whose whole quotient needs more digits than the precision.
        // Here the dividend is below 10^128 and the divisor at least 10^-128, so the quotient has
        // at most 256 digits and 400 is enough.
        std::ofstream(directory / "remainders.py") << R"(import decimal, sys
decimal.getcontext().prec = 400
decimal.getcontext().Emin = -999999
decimal.getcontext().Emax = 999999
with open(sys.argv[1]) as operands, open(sys.argv[2], 'w') as out:
    for line in operands:
        a, b = line.split()
        out.write(str(decimal.Decimal(a) % decimal.Decimal(b)) + '\n')
)";
    }
    std::string command = "python3 " + (directory / "remainders.py").string() + " "
        + (directory / "operands.txt").string() + " " + (directory / "remainders.txt").string()
        + " 2>/dev/null";
    int status = std::system(command.c_str());
    // The shell exits with 127 when it cannot find a command. That skips the test; another
    // non-zero status fails it below.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        std::filesystem::remove_all(directory);
        GTEST_SKIP() << "python3 is not available";
    }
    ASSERT_EQ(status, 0);
    std::ifstream results(directory / "remainders.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(results, line);)
        expected.push_back(line);
    std::filesystem::remove_all(directory);
    // The answers are matched to the operands by index, so a missing line must stop the test
    // before the loop.
    ASSERT_EQ(expected.size(), operands.size());

    for (std::size_t index = 0; index < operands.size(); ++index) {
        const auto& [dividend, divisor] = operands[index];
        SCOPED_TRACE(testing::Message() << dividend << " % " << divisor << ", Python: " << expected[index]);
        DecimalNumber remainder = Abacor::operator%(dividend, divisor);
        EXPECT_EQ(remainder, DecimalNumber(std::string_view(expected[index])));
        // Two rules that hold without Python: the remainder is smaller in size than the divisor,
        // and unless it is zero it has the sign of the dividend.
        EXPECT_TRUE(Abacor::operator<(Abacor::absoluteValue(remainder), Abacor::absoluteValue(divisor)));
        EXPECT_FALSE(!remainder.isZero() && remainder.isSignMinus() != dividend.isSignMinus());
    }
}

TEST(DecimalNumberExtensionTest, SignChangesLeaveTheOtherSideAlone)
{
    // negativeValue does not flip the sign but gives the negative side: 3 and -3 both become -3.
    // The range is symmetric, so maximum and minimum turn into each other without overflow.
    struct Case {
        DecimalNumber number;
        DecimalNumber negative;
        DecimalNumber absolute;
    } cases[] = {
        { d("3"), d("-3"), d("3") },
        { d("-3"), d("-3"), d("3") },
        { d("0"), d("0"), d("0") },
        { DecimalNumber::maximum(), DecimalNumber::minimum(), DecimalNumber::maximum() },
        { DecimalNumber::minimum(), DecimalNumber::minimum(), DecimalNumber::maximum() },
        { DecimalNumber::notANumber(), DecimalNumber::notANumber(), DecimalNumber::notANumber() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.description());
        EXPECT_EQ(Abacor::negativeValue(c.number), c.negative);
        EXPECT_EQ(Abacor::absoluteValue(c.number), c.absolute);
    }
}

TEST(DecimalNumberExtensionTest, SignTestsAndOrderingFollowCompare)
{
    using Abacor::isNegative, Abacor::isPositive, Abacor::isNotANumber;
    EXPECT_FALSE(isNegative(d("0")));
    EXPECT_FALSE(isPositive(d("0")));
    EXPECT_TRUE(isNegative(d("-0.001")));
    // The smallest positive step, 1e-128, must not be taken for zero.
    EXPECT_TRUE(isPositive(d("1e-128")));
    // Not-a-number orders first, so it compares below zero.
    EXPECT_TRUE(isNegative(DecimalNumber::notANumber()));
    EXPECT_FALSE(isPositive(DecimalNumber::notANumber()));
    EXPECT_TRUE(isNotANumber(DecimalNumber::notANumber()));
    EXPECT_FALSE(isNotANumber(d("0")));

    using namespace Abacor;
    EXPECT_TRUE(d("1") < d("2"));
    EXPECT_FALSE(d("2") < d("2"));
    // Numbers compare by value, so the trailing zero in 2.0 makes no difference.
    EXPECT_TRUE(d("2") <= d("2.0"));
    EXPECT_TRUE(d("2") >= d("2.0"));
    EXPECT_TRUE(d("-1") > DecimalNumber::notANumber());
    // Not-a-number comes before even the minimum, yet not before itself, so the order stays strict
    // and usable for sorting. This differs from floating point, where such comparisons are false.
    EXPECT_TRUE(DecimalNumber::notANumber() < DecimalNumber::minimum());
    EXPECT_FALSE(DecimalNumber::notANumber() < DecimalNumber::notANumber());
    EXPECT_TRUE(DecimalNumber::notANumber() <= DecimalNumber::notANumber());
}

} // namespace
