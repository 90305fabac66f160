// The wide-integer primitives under the decimal: reciprocal division and digit counts, checked
// against GMP on random and edge operands.
#include "Platform/Foundation/Decimal/DecimalNumberArithmetic.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace Foundation::DecimalArithmetic;

// GMP takes no 128-bit integers, so the value is joined from its halves. The casts keep all bits
// only where unsigned long has 64.
mpz_class toMpz(u128 x)
{
    return (mpz_class(static_cast<unsigned long>(high(x))) << 64) + static_cast<unsigned long>(low(x));
}

mpz_class toMpz(const U256& x)
{
    return (toMpz(x.high128()) << 128) + toMpz(x.low128());
}

// Random values of random bit length, with runs of ones and zeros that stress carries.
class Bits {
public:
    explicit Bits(unsigned seed)
        : m_random(seed)
    { }
    // A quarter of the words are all ones, a quarter have a single bit set and the rest are
    // uniform. Purely uniform words would rarely make a carry run through a whole word.
    u64 word()
    {
        switch (m_random() % 4) {
        case 0:
            return ~u64 { 0 };
        case 1:
            return u64 { 1 } << (m_random() % 64);
        default:
            return m_random();
        }
    }
    u128 value(int bits)
    {
        u128 x = make128(word(), word());
        // Shifting by 128 would be undefined, so the full width skips the mask. For 3 bits the
        // mask is 8 - 1 = 7. The result can have fewer bits than asked for, even none.
        return bits >= 128 ? x : x & ((u128 { 1 } << bits) - 1);
    }
    u128 value() { return value(1 + static_cast<int>(m_random() % 128)); }
    U256 wide() { return fromHalves(value(), value()); }

private:
    std::mt19937_64 m_random;
};

TEST(DecimalArithmeticTest, ReciprocalsMatchTheirDefinition)
{
    Bits bits(1);
    for (int i = 0; i < 20000; ++i) {
        // The reciprocals are defined for divisors with the top bit set. Then the quotient below
        // lies from 2^64 up to 2^65 - 1, and taking off 2^64 leaves a value that fits one word.
        // For d = 2^127 it is 2^64 - 1, and for d = 2^128 - 1 it is 0.
        u128 d = bits.value(128) | (u128 { 1 } << 127);
        u64 v = reciprocal3by2(high(d), low(d));
        mpz_class expected = ((mpz_class(1) << 192) - 1) / toMpz(d) - (mpz_class(1) << 64);
        ASSERT_EQ(mpz_class(static_cast<unsigned long>(v)), expected) << i;

        u64 d1 = high(d);
        mpz_class expected1
            = ((mpz_class(1) << 128) - 1) / mpz_class(static_cast<unsigned long>(d1)) - (mpz_class(1) << 64);
        ASSERT_EQ(mpz_class(static_cast<unsigned long>(reciprocal2by1(d1))), expected1);
    }
}

TEST(DecimalArithmeticTest, DivisionMatchesGMPForAnyDivisor)
{
    Bits bits(2);
    for (int i = 0; i < 50000; ++i) {
        U256 n = bits.wide();
        u128 d = bits.value();
        if (d == 0)
            continue;
        // The quotient must fit: keep n below d x 2^128.
        mpz_class dividend = toMpz(n) % (toMpz(d) << 128);
        U256 reduced;
        // Words go out lowest first, 8 bytes each in native order. GMP writes only as many as the
        // value needs and none for zero, so the upper words keep what they were initialized with.
        mpz_export(reduced.w, nullptr, -1, 8, 0, 0, dividend.get_mpz_t());
        Quotient256 q = divide(reduced, prepare(d));
        ASSERT_EQ(toMpz(q.quotient), dividend / toMpz(d))
            << dividend.get_str() << " / " << toMpz(d).get_str();
        ASSERT_EQ(toMpz(q.remainder), dividend % toMpz(d));
    }
}

TEST(DecimalArithmeticTest, PowersOfTenDivideAndCountDigits)
{
    Bits bits(3);
    for (int i = 0; i < 20000; ++i) {
        u128 x = bits.value();
        // The exponent cycles through 1 to 38, so the powers get an even share of the random
        // values.
        int k = 1 + i % 38;
        Quotient128 q = divideByPowerOfTen(x, k);
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k));
        ASSERT_EQ(toMpz(q.quotient), toMpz(x) / p);
        ASSERT_EQ(toMpz(q.remainder), toMpz(x) % p);
        // Zero counts as no digits here, while GMP prints it as one character, hence the separate
        // case.
        ASSERT_EQ(digitCount(x), x == 0 ? 0 : static_cast<int>(toMpz(x).get_str().size()));

        U256 wide = multiply(x, bits.value());
        ASSERT_EQ(digitCount(wide), toMpz(wide) == 0 ? 0 : static_cast<int>(toMpz(wide).get_str().size()));
    }
    for (int k = 0; k <= 38; ++k) {
        // Digit counts change exactly at powers of ten: 1000 has four digits and 999 has three. At
        // k = 0 this also covers 1 and 0.
        EXPECT_EQ(digitCount(powersOfTen[k]), k + 1);
        EXPECT_EQ(digitCount(powersOfTen[k] - 1), k);
    }
    // 10^77 is the largest power of ten below 2^256.
    for (int k = 0; k < 78; ++k)
        EXPECT_EQ(digitCount(widePowersOfTen[k]), k + 1);
}

TEST(DecimalArithmeticTest, TrailingZerosAreStrippedUpToTheLimit)
{
    for (int zeros = 0; zeros <= 37; ++zeros) {
        // No base ends in a zero, so the zeros removed are exactly those multiplied in. 2 and 5
        // are the factors of ten, each of which alone must not count as a zero.
        for (u128 base : { u128 { 1 }, u128 { 7 }, u128 { 12345 }, u128 { 5 }, u128 { 2 } }) {
            if (digitCount(base) + zeros > 38)
                continue;
            u128 x = base * powersOfTen[zeros];
            u128 stripped = x;
            // The limit of 200 is never reached, so all zeros go. With a limit of 3 below, a value
            // with five zeros loses only three.
            int removed = stripTrailingZeros(stripped, 200);
            EXPECT_EQ(removed, zeros);
            u128 limited = x;
            EXPECT_EQ(stripTrailingZeros(limited, 3), std::min(3, zeros));
        }
    }
}

} // namespace
