#pragma once

// Wide integer helpers behind Foundation::DecimalNumber. Internal to the decimal sources (and their
// tests): mantissas are unsigned 128-bit integers below 10^38, products and scaled dividends need
// 256 bits. Divisions by powers of ten and by a divisor that is used several times go through
// precomputed reciprocals (Moller and Granlund, "Improved division by invariant integers", 2011),
// so that no path divides digit by digit or through the C library's 128-bit division.

#include <array>
#include <bit>
#include <cstdint>

namespace Foundation::DecimalArithmetic {

__extension__ typedef unsigned __int128 u128;
using u64 = std::uint64_t;

constexpr u64 high(u128 x)
{
    return static_cast<u64>(x >> 64);
}
constexpr u64 low(u128 x)
{
    return static_cast<u64>(x);
}
constexpr u128 make128(u64 hi, u64 lo)
{
    return (static_cast<u128>(hi) << 64) | lo;
}

constexpr int countLeadingZeros(u128 x)
{
    return high(x) ? std::countl_zero(high(x)) : 64 + std::countl_zero(low(x));
}
constexpr int countTrailingZeros(u128 x)
{
    return low(x) ? std::countr_zero(low(x)) : 64 + std::countr_zero(high(x));
}

// How the discarded part of a value compares with half a unit of the last kept digit. Carried from
// step to step so that a result is rounded once, however many digits were shed on the way.
enum class Remainder : std::uint8_t { exact, belowHalf, half, aboveHalf };

// The class of r / d for 0 <= r < d (d below 2^127, so 2r does not overflow).
constexpr Remainder classify(u128 r, u128 d)
{
    if (r == 0)
        return Remainder::exact;
    u128 twice = r << 1;
    return twice < d ? Remainder::belowHalf : twice == d ? Remainder::half : Remainder::aboveHalf;
}

// Shedding in two steps: `upper` is the class of the digits shed last (the more significant ones),
// `lower` the class of those shed before them.
constexpr Remainder combine(Remainder upper, Remainder lower)
{
    if (lower == Remainder::exact)
        return upper;
    switch (upper) {
    case Remainder::exact:
        return Remainder::belowHalf;
    case Remainder::half:
        return Remainder::aboveHalf;
    case Remainder::belowHalf:
    case Remainder::aboveHalf:
        break;
    }
    return upper;
}

// Powers of ten up to 10^38 (the largest below 2^128).
constexpr int maxDigits = 38;
inline constexpr std::array<u128, 39> powersOfTen = [] {
    std::array<u128, 39> table {};
    u128 p = 1;
    for (auto& entry : table) {
        entry = p;
        p *= 10;
    }
    return table;
}();

// The number of decimal digits of x (0 for 0).
constexpr int digitCount(u128 x)
{
    if (x == 0)
        return 0;
    int bits = 128 - countLeadingZeros(x);
    int t = (bits * 1233) >> 12; // floor(bits * log10(2)), off by at most one
    return t + (x >= powersOfTen[t] ? 1 : 0);
}

// 64 x 64 -> 128 and 128 x 128 -> 256 bits.
constexpr u128 mul64(u64 a, u64 b)
{
    return static_cast<u128>(a) * b;
}

struct U256 {
    u64 w[4] {}; // least significant first

    constexpr u128 low128() const { return make128(w[1], w[0]); }
    constexpr u128 high128() const { return make128(w[3], w[2]); }
    constexpr bool fits128() const { return (w[2] | w[3]) == 0; }
    constexpr int limbCount() const
    {
        for (int i = 3; i >= 0; --i) {
            if (w[i])
                return i + 1;
        }
        return 0;
    }
    constexpr bool operator==(const U256&) const = default;
};

constexpr U256 fromHalves(u128 hi, u128 lo)
{
    return U256 { { low(lo), high(lo), low(hi), high(hi) } };
}

constexpr bool lessThan(const U256& a, const U256& b)
{
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i];
    }
    return false;
}

constexpr U256 multiply(u128 a, u128 b)
{
    u64 a0 = low(a), a1 = high(a), b0 = low(b), b1 = high(b);
    u128 p00 = mul64(a0, b0);
    u128 p01 = mul64(a0, b1);
    u128 p10 = mul64(a1, b0);
    u128 p11 = mul64(a1, b1);
    u128 middle = static_cast<u128>(high(p00)) + low(p01) + low(p10);
    u128 top = p11 + high(p01) + high(p10) + high(middle);
    return U256 { { low(p00), low(middle), low(top), high(top) } };
}

// a + b, where the caller knows the sum fits.
constexpr U256 add(const U256& a, u128 b)
{
    U256 r = a;
    u128 s = a.low128() + b;
    bool carry = s < b;
    r.w[0] = low(s);
    r.w[1] = high(s);
    u128 t = a.high128() + (carry ? 1 : 0);
    r.w[2] = low(t);
    r.w[3] = high(t);
    return r;
}

// Powers of ten up to 10^77 in 256 bits, for digit counts of products and scaled dividends.
inline constexpr std::array<U256, 78> widePowersOfTen = [] {
    std::array<U256, 78> table {};
    table[0].w[0] = 1;
    for (int i = 1; i < 78; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 4; ++j) {
            u128 t = mul64(table[i - 1].w[j], 10) + carry;
            table[i].w[j] = low(t);
            carry = high(t);
        }
    }
    return table;
}();

constexpr int digitCount(const U256& x)
{
    if (x.fits128())
        return digitCount(x.low128());
    int bits = 128 + 128 - countLeadingZeros(x.high128());
    int t = (bits * 1233) >> 12;
    return t + (lessThan(x, widePowersOfTen[t]) ? 0 : 1);
}

// --- Division with reciprocals -------------------------------------------------------------

// (hi:lo) / d for hi < d, quotient and remainder; one hardware division.
inline u64 divide128by64(u64 hi, u64 lo, u64 d, u64& remainder)
{
#if defined(__x86_64__)
    u64 quotient;
    __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : [d] "r"(d), "a"(lo), "d"(hi) : "cc");
    return quotient;
#else
    u128 n = make128(hi, lo);
    remainder = static_cast<u64>(n % d);
    return static_cast<u64>(n / d);
#endif
}

// floor((2^128 - 1) / d) - 2^64 for a normalised d (top bit set).
inline constexpr u64 reciprocal2by1(u64 d)
{
    if (std::is_constant_evaluated())
        return static_cast<u64>(make128(~d, ~u64 { 0 }) / d);
    u64 unused;
    return divide128by64(~d, ~u64 { 0 }, d, unused);
}

// floor((2^192 - 1) / (d1:d0)) - 2^64 for a normalised d1.
inline constexpr u64 reciprocal3by2(u64 d1, u64 d0)
{
    u64 v = reciprocal2by1(d1);
    u64 p = d1 * v;
    p += d0;
    if (p < d0) {
        --v;
        if (p >= d1) {
            --v;
            p -= d1;
        }
        p -= d1;
    }
    u128 t = mul64(v, d0);
    u64 t1 = high(t), t0 = low(t);
    p += t1;
    if (p < t1) {
        --v;
        if (p > d1 || (p == d1 && t0 >= d0))
            --v;
    }
    return v;
}

// (u1:u0) / d for u1 < d, normalised d with its reciprocal v.
constexpr u64 divide2by1(u64 u1, u64 u0, u64 d, u64 v, u64& remainder)
{
    u128 q = mul64(v, u1) + make128(u1, u0);
    u64 q1 = high(q) + 1;
    u64 q0 = low(q);
    u64 r = u0 - q1 * d;
    if (r > q0) {
        --q1;
        r += d;
    }
    if (r >= d) [[unlikely]] {
        ++q1;
        r -= d;
    }
    remainder = r;
    return q1;
}

// (u2:u1:u0) / (d1:d0) for (u2:u1) < (d1:d0), normalised divisor with its reciprocal v.
constexpr u64 divide3by2(u64 u2, u64 u1, u64 u0, u128 d, u64 v, u128& remainder)
{
    u64 d1 = high(d), d0 = low(d);
    u128 q = mul64(v, u2) + make128(u2, u1);
    u64 q1 = high(q);
    u64 q0 = low(q);
    u64 r1 = u1 - q1 * d1;
    u128 r = make128(r1, u0) - mul64(d0, q1) - d;
    ++q1;
    if (high(r) >= q0) {
        --q1;
        r += d;
    }
    if (r >= d) [[unlikely]] {
        ++q1;
        r -= d;
    }
    remainder = r;
    return q1;
}

// A divisor prepared for repeated use: shifted so its top bit is set, with its reciprocal.
struct Divisor {
    u128 normalised = 0; // the divisor << shift
    u64 reciprocal = 0;
    int shift = 0;
    bool wide = false; // two limbs (the divisor is at least 2^64)
};

constexpr Divisor prepare(u128 d)
{
    Divisor divisor;
    divisor.shift = countLeadingZeros(d) & 63;
    divisor.wide = high(d) != 0;
    divisor.normalised = d << divisor.shift;
    divisor.reciprocal = divisor.wide ? reciprocal3by2(high(divisor.normalised), low(divisor.normalised))
                                      : reciprocal2by1(low(divisor.normalised));
    return divisor;
}

inline constexpr std::array<Divisor, 39> powerOfTenDivisors = [] {
    std::array<Divisor, 39> table {};
    for (int i = 1; i <= 38; ++i)
        table[i] = prepare(powersOfTen[i]);
    return table;
}();

struct Quotient256 {
    U256 quotient;
    u128 remainder = 0;
};

// n / d for any n of 256 bits and a prepared divisor.
constexpr Quotient256 divide(const U256& n, const Divisor& d)
{
    Quotient256 result;
    int limbs = n.limbCount();
    if (limbs == 0)
        return result;
    // Shift the dividend by the divisor's shift into limbs + 1 words.
    u64 un[5] {};
    int s = d.shift;
    for (int i = 0; i < limbs; ++i) {
        un[i] |= n.w[i] << s;
        if (s)
            un[i + 1] = n.w[i] >> (64 - s);
    }
    if (!d.wide) {
        u64 dn = low(d.normalised);
        u64 r = un[limbs];
        for (int i = limbs - 1; i >= 0; --i)
            result.quotient.w[i] = divide2by1(r, un[i], dn, d.reciprocal, r);
        result.remainder = r >> s;
        return result;
    }
    if (limbs < 2) {
        result.remainder = n.low128();
        return result;
    }
    u128 r = make128(un[limbs], un[limbs - 1]);
    for (int i = limbs - 2; i >= 0; --i)
        result.quotient.w[i] = divide3by2(high(r), low(r), un[i], d.normalised, d.reciprocal, r);
    result.remainder = r >> s;
    return result;
}

struct Quotient128 {
    u128 quotient = 0;
    u128 remainder = 0;
};

// x / 10^k for 1 <= k <= 38.
constexpr Quotient128 divideByPowerOfTen(u128 x, int k)
{
    if (x < powersOfTen[k])
        return { 0, x };
    const Divisor& d = powerOfTenDivisors[k];
    if (!d.wide && high(x) < low(powersOfTen[k])) {
        // The common short case: a one-word divisor and a quotient that fits one word (x below
        // 2^64, or below 10^38 divided by 10^19 and more).
        u64 r;
        u64 top = d.shift ? (high(x) << d.shift) | (low(x) >> (64 - d.shift)) : high(x);
        u64 q = divide2by1(top, low(x) << d.shift, low(d.normalised), d.reciprocal, r);
        return { q, r >> d.shift };
    }
    Quotient256 q = divide(fromHalves(0, x), d);
    return { q.quotient.low128(), q.remainder };
}

// --- Trailing zeros ------------------------------------------------------------------------

// Modular inverses of 5^k (mod 2^128) and the largest multiples' quotients, for exact divisibility
// tests and exact division by 10^k without a division.
struct InverseOfFive {
    int k;
    u128 inverse;
    u128 limit; // x * inverse <= limit exactly when 5^k divides x
};

constexpr u128 inverseModulo2to128(u128 odd)
{
    u128 inverse = odd; // correct to 3 bits; each step doubles the bits
    for (int i = 0; i < 7; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}

inline constexpr std::array<InverseOfFive, 6> inversesOfFive = [] {
    std::array<InverseOfFive, 6> table {};
    int ks[] = { 32, 16, 8, 4, 2, 1 };
    for (int i = 0; i < 6; ++i) {
        u128 p = 1;
        for (int j = 0; j < ks[i]; ++j)
            p *= 5;
        table[i] = { ks[i], inverseModulo2to128(p), ~u128 { 0 } / p };
    }
    return table;
}();

// Removes up to `limit` trailing decimal zeros from a non-zero x; gives how many were removed.
constexpr int stripTrailingZeros(u128& x, int limit)
{
    int twos = countTrailingZeros(x);
    if (twos < limit)
        limit = twos;
    int removed = 0;
    for (const auto& entry : inversesOfFive) {
        if (entry.k > limit)
            continue;
        u128 shifted = x >> entry.k;
        u128 quotient = shifted * entry.inverse;
        if (quotient <= entry.limit) {
            x = quotient;
            removed += entry.k;
            limit -= entry.k;
        }
    }
    return removed;
}

} // namespace Foundation::DecimalArithmetic
