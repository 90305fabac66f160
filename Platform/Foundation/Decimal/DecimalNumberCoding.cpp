/*
 * Converts a decimal to and from its two stored forms through one shared intermediate, Parts.
 * Writing splits the mantissa into words once, then lays them out as bytes for the archive or as
 * integers for the Codable form. Reading undoes that layout after checking what is peculiar to the
 * form, and leaves the common checks and the rebuilding to fromParts, so both forms obey the same
 * rules.
 */
#include "Platform/Foundation/Decimal/DecimalNumberCoding.h"

#include "Platform/Foundation/Runtime/Error.h"

#include <fmt/format.h>

namespace Foundation {

namespace {

constexpr int wordCount = 8;
using Words = std::array<std::uint16_t, wordCount>;

[[noreturn]] void corrupt(std::string description)
{
    throw Error::withDescription(
        std::string(CocoaErrorDomain), CoderReadCorruptError, std::move(description));
}

// Zero and not-a-number both have length 0 and no word set; the negative flag alone tells them
// apart.
struct Parts {
    std::int64_t exponent = 0;
    std::int64_t length = 0;
    bool negative = false;
    Words words {};
};

Parts parts(const DecimalNumber& value)
{
    Parts parts;
    if (value.isNaN()) {
        parts.negative = true;
        return parts;
    }
    UInt128 mantissa = value.mantissa();
    // Stops after the highest nonzero word: a mantissa of 70000 (0x11170) gives the words 4464 and
    // 1 and length 2.
    for (int i = 0; i < wordCount && mantissa; ++i) {
        parts.words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(mantissa & 0xffff);
        mantissa >>= 16;
        parts.length = i + 1;
    }
    // A zero keeps a clear sign, because length 0 with the negative flag would read back as
    // not-a-number.
    if (parts.length > 0) {
        parts.exponent = value.exponent();
        parts.negative = value.isSignMinus();
    }
    return parts;
}

DecimalNumber fromParts(const Parts& parts, std::string_view form)
{
    // Checked while still 64 bits wide, because the cast to int below could wrap a huge exponent
    // into range.
    if (parts.exponent < DecimalNumber::minimumExponent || parts.exponent > DecimalNumber::maximumExponent)
        corrupt(fmt::format(
            "The {} of a decimal has the exponent {}, outside -128...127.", form, parts.exponent));
    if (parts.length < 0 || parts.length > wordCount)
        corrupt(fmt::format("The {} of a decimal has the length {}, outside 0...8.", form, parts.length));
    UInt128 mantissa = 0;
    // Highest word first, so that each shift makes room for the next lower one: 1, then 4464,
    // gives 65536 + 4464 = 70000. Zero words within the length are accepted.
    for (int i = wordCount - 1; i >= 0; --i) {
        std::uint16_t word = parts.words[static_cast<std::size_t>(i)];
        if (i >= parts.length && word != 0)
            corrupt(fmt::format(
                "The {} of a decimal has mantissa words beyond its length {}.", form, parts.length));
        mantissa = (mantissa << 16) | word;
    }
    if (parts.length == 0)
        return parts.negative ? DecimalNumber::notANumber() : DecimalNumber::zero();
    // A nonzero length promises a number, so not-a-number from the constructor counts as
    // corruption.
    DecimalNumber value(mantissa, static_cast<int>(parts.exponent), parts.negative);
    if (value.isNaN())
        corrupt(fmt::format("The {} of a decimal holds a value outside the decimal range.", form));
    return value;
}

} // namespace

DecimalNumberArchiveFields archiveFields(const DecimalNumber& value)
{
    Parts p = parts(value);
    DecimalNumberArchiveFields fields;
    fields.exponent = p.exponent;
    fields.length = p.length;
    fields.negative = p.negative;
    fields.compact = true;
    fields.mantissa.reserve(2 * wordCount);
    // Low byte first, to agree with the byte order 1 set below: 4464 (0x1170) becomes 0x70, 0x11.
    // Unused words are written as zeros, since the reader demands all 16 bytes.
    for (std::uint16_t word : p.words) {
        fields.mantissa.push_back(static_cast<std::uint8_t>(word & 0xff));
        fields.mantissa.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    fields.mantissaByteOrder = 1;
    return fields;
}

DecimalNumberCodableFields codableFields(const DecimalNumber& value)
{
    Parts p = parts(value);
    DecimalNumberCodableFields fields;
    fields.exponent = p.exponent;
    fields.length = p.length;
    fields.isNegative = p.negative;
    fields.isCompact = true;
    fields.mantissa.assign(p.words.begin(), p.words.end());
    return fields;
}

DecimalNumber decimalNumberFromArchiveFields(const DecimalNumberArchiveFields& fields)
{
    constexpr std::string_view form = "archive";
    if (fields.mantissa.size() != 2 * wordCount)
        corrupt(fmt::format(
            "The archive of a decimal has a mantissa of {} bytes, not 16.", fields.mantissa.size()));
    bool bigEndian;
    switch (fields.mantissaByteOrder) {
    case 0:
    case 1:
        bigEndian = false;
        break;
    case 2:
        bigEndian = true;
        break;
    default:
        corrupt(fmt::format(
            "The archive of a decimal names the unknown byte order {}.", fields.mantissaByteOrder));
    }
    Parts parts { fields.exponent, fields.length, fields.negative, {} };
    // The bytes 0x70, 0x11 give 0x1170 as little-endian and 0x7011 as big-endian. Only the bytes
    // within a word swap; the words stay lowest first.
    for (std::size_t i = 0; i < wordCount; ++i) {
        std::uint16_t first = fields.mantissa[2 * i], second = fields.mantissa[2 * i + 1];
        parts.words[i]
            = static_cast<std::uint16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return fromParts(parts, form);
}

DecimalNumber decimalNumberFromCodableFields(const DecimalNumberCodableFields& fields)
{
    if (fields.mantissa.size() != wordCount)
        corrupt(fmt::format("The coded decimal has {} mantissa words, not 8.", fields.mantissa.size()));
    Parts parts { fields.exponent, fields.length, fields.isNegative, {} };
    for (std::size_t i = 0; i < wordCount; ++i) {
        // Tested before the cast, which would turn 65536 into 0.
        std::int64_t word = fields.mantissa[i];
        if (word < 0 || word > 0xffff)
            corrupt(fmt::format("The coded decimal has the mantissa word {}, outside 0...65535.", word));
        parts.words[i] = static_cast<std::uint16_t>(word);
    }
    return fromParts(parts, "coded form");
}

} // namespace Foundation
