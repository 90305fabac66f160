/*
 * Sends decimals through the JSON encoder and decoder and looks at the document in between.
 * Parsing that document with a separate JSON library makes the comparison independent of key order
 * and spacing, and lets single fields be altered before decoding.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Foundation::DecimalNumber;

nlohmann::json encoded(const DecimalNumber& value)
{
    return nlohmann::json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(value)));
}

DecimalNumber decoded(const nlohmann::json& document)
{
    return Foundation::JSONDecoder().decode<DecimalNumber>(Foundation::dataFromString(document.dump()));
}

TEST(DecimalNumberCodableTest, WritesTheCodableFields)
{
    EXPECT_EQ(encoded(DecimalNumber("-12.5")),
        (nlohmann::json { { "exponent", -1 }, { "length", 1 }, { "isNegative", true }, { "isCompact", true },
            { "mantissa", { 125, 0, 0, 0, 0, 0, 0, 0 } } }));
}

TEST(DecimalNumberCodableTest, RoundTripsEveryKindOfValue)
{
    for (const char* text :
        { "0", "1", "-12.5", "99999999999999999999999999999999999999", "1e-128", "NaN" }) {
        SCOPED_TRACE(text);
        DecimalNumber value(text);
        // NaN passes through the same comparison, which works because DecimalNumber treats it as
        // equal to itself.
        EXPECT_EQ(decoded(encoded(value)), value);
    }
    EXPECT_EQ(decoded(encoded(DecimalNumber::maximum())), DecimalNumber::maximum());
}

TEST(DecimalNumberCodableTest, FieldsNoDecimalCanHaveAreCorruptedData)
{
    // Each bad document starts from a valid one and has a single fault: one mantissa word instead
    // of eight, an exponent above 127, or a key left out. All three must surface as a decoding
    // error, so callers need not tell them apart.
    nlohmann::json document = encoded(DecimalNumber(7));
    nlohmann::json shortMantissa = document;
    shortMantissa["mantissa"] = { 7 };
    nlohmann::json hugeExponent = document;
    hugeExponent["exponent"] = 500;
    nlohmann::json missing = document;
    missing.erase("length");
    for (const auto& bad : { shortMantissa, hugeExponent, missing }) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(decoded(bad), Foundation::DecodingError);
    }
}

} // namespace
