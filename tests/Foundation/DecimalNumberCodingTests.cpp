/*
 * Checks the conversion between a decimal and its two sets of stored fields, without any encoder
 * around it. The archive fields hold the mantissa as 16 bytes with a byte order, the codable
 * fields as eight separate numbers. Reading is meant to be lenient about forms another writer
 * could produce, such as uncompacted values, but strict about fields that contradict each other or
 * leave their range. Refusals are checked down to the message.
 */
#include "Platform/Foundation/Decimal/DecimalNumberCoding.h"
#include "Platform/Foundation/Runtime/Error.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberArchiveFields;
using Foundation::DecimalNumberCodableFields;

// Covers the special values, one-word and multi-word mantissas, the lowest exponent, a full 38
// digits and both ends of the range. 65536 is the first integer that no longer fits in one 16-bit
// word.
const DecimalNumber samples[] = {
    DecimalNumber::zero(),
    DecimalNumber::notANumber(),
    DecimalNumber("-2.5"),
    DecimalNumber(1),
    DecimalNumber(65536),
    DecimalNumber("1e-128"),
    DecimalNumber("-12345678901234567890123456789012345678"),
    DecimalNumber::maximum(),
    DecimalNumber::minimum(),
};

TEST(DecimalNumberCodingTest, BothFormsRoundTrip)
{
    for (const DecimalNumber& value : samples) {
        SCOPED_TRACE(value.description());
        EXPECT_EQ(Foundation::decimalNumberFromArchiveFields(Foundation::archiveFields(value)), value);
        EXPECT_EQ(Foundation::decimalNumberFromCodableFields(Foundation::codableFields(value)), value);
    }
}

TEST(DecimalNumberCodingTest, FieldsHaveThePlatformsLayout)
{
    // -655.37 is 65537 with exponent -2. 65537 is 1 x 65536 + 1, so both of the two lowest words
    // are 1, which the archive stores as the bytes 1, 0, 1, 0.
    DecimalNumberArchiveFields archived = Foundation::archiveFields(DecimalNumber("-655.37"));
    EXPECT_EQ(archived.exponent, -2);
    EXPECT_EQ(archived.length, 2); // 65537 = 0x0001'0001
    EXPECT_TRUE(archived.negative);
    EXPECT_TRUE(archived.compact);
    EXPECT_EQ(archived.mantissaByteOrder, 1);
    EXPECT_EQ(archived.mantissa, (Foundation::Data { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    DecimalNumberCodableFields coded = Foundation::codableFields(DecimalNumber("-655.37"));
    EXPECT_EQ(coded.exponent, -2);
    EXPECT_EQ(coded.length, 2);
    EXPECT_TRUE(coded.isNegative);
    EXPECT_EQ(coded.mantissa, (std::vector<std::int64_t> { 1, 1, 0, 0, 0, 0, 0, 0 }));

    // NaN and zero both have length 0, so the sign alone tells them apart: negative means NaN.
    DecimalNumberCodableFields nan = Foundation::codableFields(DecimalNumber::notANumber());
    EXPECT_EQ(nan.length, 0);
    EXPECT_TRUE(nan.isNegative);
    DecimalNumberCodableFields zero = Foundation::codableFields(DecimalNumber::zero());
    EXPECT_EQ(zero.length, 0);
    EXPECT_FALSE(zero.isNegative);

    EXPECT_EQ(DecimalNumberArchiveFields::mantissaKey, "NS.mantissa");
    EXPECT_EQ(DecimalNumberCodableFields::isCompactKey, "isCompact");
}

TEST(DecimalNumberCodingTest, ReadsWhatOtherWritersMayStore)
{
    // Big-endian words, as the byte-order key allows.
    DecimalNumberArchiveFields bigEndian;
    bigEndian.exponent = -1;
    bigEndian.length = 1;
    // With the high byte first, the word is 0 x 256 + 25 = 25, and the exponent -1 makes it 2.5.
    // Read in the other order it would be 6400.
    bigEndian.mantissa = { 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    bigEndian.mantissaByteOrder = 2;
    EXPECT_EQ(Foundation::decimalNumberFromArchiveFields(bigEndian), DecimalNumber("2.5"));

    // Not compacted, a length larger than needed, and the full 128 bits (rounded to 38 digits).
    DecimalNumberCodableFields loose { 0, 8, false, false, { 2500, 0, 0, 0, 0, 0, 0, 0 } };
    // The length claims eight words although only the first is used. That is accepted, because the
    // words past the digits are zero.
    EXPECT_EQ(Foundation::decimalNumberFromCodableFields(loose), DecimalNumber(2500));
    DecimalNumberCodableFields full { 0, 8, false, true,
        { 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff } };
    // The mantissa is 2^128 - 1, which has 39 digits. The text on the right has the same digits,
    // so both sides are rounded to the same 38.
    EXPECT_EQ(Foundation::decimalNumberFromCodableFields(full),
        DecimalNumber("340282366920938463463374607431768211455"));
    // The length is 1, not 0, so the negative sign does not make this NaN. A zero mantissa drops
    // both the sign and the exponent 5.
    DecimalNumberCodableFields negativeZero { 5, 1, true, true, { 0, 0, 0, 0, 0, 0, 0, 0 } };
    EXPECT_EQ(Foundation::decimalNumberFromCodableFields(negativeZero), DecimalNumber::zero());
}

TEST(DecimalNumberCodingTest, RefusesFieldsNoDecimalHas)
{
    // Starts from the valid fields of 2.5, applies one change and returns a function that decodes
    // them later. The fields are captured by value, so they outlive this call, and the error is
    // thrown inside the loop's try block, not while the table is being built.
    auto archive = [](std::function<void(DecimalNumberArchiveFields&)> change) {
        DecimalNumberArchiveFields fields = Foundation::archiveFields(DecimalNumber("2.5"));
        change(fields);
        return [fields] { return Foundation::decimalNumberFromArchiveFields(fields); };
    };
    auto coded = [](std::function<void(DecimalNumberCodableFields&)> change) {
        DecimalNumberCodableFields fields = Foundation::codableFields(DecimalNumber("2.5"));
        change(fields);
        return [fields] { return Foundation::decimalNumberFromCodableFields(fields); };
    };
    // The message is a fragment that must appear in the error's text. Since 2.5 has the mantissa
    // 25 in one word, setting word 3 contradicts the length 1, and setting the length to 0 leaves
    // the 25 outside it.
    struct Case {
        const char* name;
        std::function<DecimalNumber()> decode;
        const char* message;
    } cases[] = {
        { "short mantissa", archive([](auto& f) { f.mantissa.pop_back(); }), "mantissa of 15 bytes, not 16" },
        { "long mantissa", archive([](auto& f) { f.mantissa.push_back(0); }),
            "mantissa of 17 bytes, not 16" },
        { "no mantissa", archive([](auto& f) { f.mantissa.clear(); }), "mantissa of 0 bytes, not 16" },
        { "byte order", archive([](auto& f) { f.mantissaByteOrder = 3; }), "unknown byte order 3" },
        { "exponent high", archive([](auto& f) { f.exponent = 128; }), "exponent 128, outside -128...127" },
        { "exponent low", coded([](auto& f) { f.exponent = -129; }), "exponent -129, outside -128...127" },
        { "length high", archive([](auto& f) { f.length = 9; }), "length 9, outside 0...8" },
        { "length negative", coded([](auto& f) { f.length = -1; }), "length -1, outside 0...8" },
        { "words beyond length", coded([](auto& f) { f.mantissa[3] = 7; }),
            "mantissa words beyond its length 1" },
        { "nan with digits", coded([](auto& f) { f.length = 0; }), "mantissa words beyond its length 0" },
        { "seven words", coded([](auto& f) { f.mantissa.pop_back(); }), "7 mantissa words, not 8" },
        { "nine words", coded([](auto& f) { f.mantissa.push_back(0); }), "9 mantissa words, not 8" },
        { "word too big", coded([](auto& f) { f.mantissa[0] = 65536; }),
            "mantissa word 65536, outside 0...65535" },
        { "word negative", coded([](auto& f) { f.mantissa[0] = -1; }),
            "mantissa word -1, outside 0...65535" },
        { "out of range", coded([](auto& f) {
             // Each field is within its own limits here, but (2^128 - 1) x 10^127 is larger than
             // 38 nines x 10^127, so only the finished value can be refused.
             f.exponent = 127;
             f.length = 8;
             f.mantissa.assign(8, 0xffff);
         }),
            "value outside the decimal range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.decode();
            ADD_FAILURE() << "decoded";
        } catch (const Foundation::Error& error) {
            EXPECT_EQ(error.domain(), Foundation::CocoaErrorDomain);
            EXPECT_EQ(error.code(), Foundation::CoderReadCorruptError);
            // Only a part of the text is compared, so the error may add wording around the reason.
            EXPECT_NE(error.localizedDescription().find(c.message), std::string::npos)
                << error.localizedDescription();
        }
    }
}

} // namespace
