/*
 * Fixes the encoded form of the fraction model types, so that saved documents stay readable. Each
 * test encodes a value to JSON, compares the document key by key or as a whole, decodes it again,
 * and then removes or spoils keys to see decoding fail. The types differ in how strict they are:
 * the fixed operand accepts missing parts but not a missing sign, while the mutable operand,
 * fraction, operator, error and simplification result need all their keys.
 */
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "FractionTestSupport.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace FractionTesting;
using Abacor::Fraction;
using Abacor::FractionOperand;
using Abacor::FractionOperandMutable;
using Abacor::FractionOperator;
using Abacor::FractionOperatorInput;
using Foundation::DecodingError;

// Parsing the encoder's output makes comparisons independent of key order and spacing.
template<class T> nlohmann::json encoded(const T& value)
{
    return nlohmann::json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(value)));
}

// Goes through text and bytes, so the value is read the way a stored document would be.
template<class T> T decoded(const nlohmann::json& document)
{
    return Foundation::JSONDecoder().decode<T>(Foundation::dataFromString(document.dump()));
}

// Expected decimals are made by the encoder itself, so these tests don't depend on how a decimal
// is written.
nlohmann::json decimal(std::string_view text)
{
    return encoded(dec(text));
}

// Absent parts are written as explicit nulls, so the document has four keys whatever the operand
// holds.
TEST(FractionCodingTest, OperandWritesEveryKeyWithNilForAbsentParts)
{
    nlohmann::json document = encoded(operand("2", none, "3", true));
    EXPECT_EQ(document.size(), 4u);
    EXPECT_EQ(document["integer"], decimal("2"));
    EXPECT_TRUE(document["numerator"].is_null());
    EXPECT_EQ(document["denominator"], decimal("3"));
    EXPECT_EQ(document["isNegative"], true);

    EXPECT_EQ(parts(decoded<FractionOperand>(document)), "2 nil/3 negative");
}

// A missing key and a null both read as an absent part. The sign has no such default, and a part
// that is present but is no decimal fails instead of being dropped.
TEST(FractionCodingTest, OperandDecodingTakesMissingAndNilPartsAsAbsentButNeedsTheSign)
{
    nlohmann::json withoutKey = { { "integer", decimal("1") }, { "isNegative", false } };
    EXPECT_EQ(parts(decoded<FractionOperand>(withoutKey)), "1 nil/nil");
    nlohmann::json withNil
        = { { "numerator", nullptr }, { "denominator", decimal("4") }, { "isNegative", false } };
    EXPECT_EQ(parts(decoded<FractionOperand>(withNil)), "nil nil/4");

    nlohmann::json withoutSign = { { "integer", decimal("1") } };
    EXPECT_THROW(decoded<FractionOperand>(withoutSign), DecodingError);
    nlohmann::json badDecimal = { { "integer", "one" }, { "isNegative", false } };
    EXPECT_THROW(decoded<FractionOperand>(badDecimal), DecodingError);

    // Not-a-number has to survive the trip, or a failed operand would come back as something else.
    EXPECT_EQ(parts(decoded<FractionOperand>(encoded(FractionOperand::notANumber()))), "NaN nil/nil");
}

// The digits are stored as typed, not as a number: "007" stays 0, 0, 7, and an empty part is an
// empty array. Encoding them as a decimal would lose the leading zeros.
TEST(FractionCodingTest, MutableOperandKeepsItsDigitsAndNeedsEveryKey)
{
    auto operand = mutableOperand("007", "", "12", true);
    nlohmann::json document = encoded(operand);
    EXPECT_EQ(document,
        (nlohmann::json { { "integerDigits", { 0, 0, 7 } }, { "numeratorDigits", nlohmann::json::array() },
            { "denominatorDigits", { 1, 2 } }, { "isNegative", true } }));

    auto back = decoded<std::shared_ptr<FractionOperandMutable>>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->integerDigits(), digits("007"));
    EXPECT_TRUE(back->numeratorDigits().empty());
    EXPECT_EQ(back->denominatorDigits(), digits("12"));
    EXPECT_TRUE(back->isNegative());

    // Removed one at a time from a fresh copy, so each failure is due to that key alone.
    for (const char* key : { "integerDigits", "numeratorDigits", "denominatorDigits", "isNegative" }) {
        SCOPED_TRACE(key);
        nlohmann::json missing = document;
        missing.erase(key);
        EXPECT_THROW(decoded<std::shared_ptr<FractionOperandMutable>>(missing), DecodingError);
    }
    // The values just outside 0 to 9. The valid 1 before them shows that each element is checked,
    // not only the first.
    for (int digit : { 10, -1 }) {
        nlohmann::json outOfRange = document;
        outOfRange["numeratorDigits"] = { 1, digit };
        EXPECT_THROW(decoded<std::shared_ptr<FractionOperandMutable>>(outOfRange), DecodingError);
    }
}

// The stored sign is the real minus character U+2212. The ASCII hyphen looks much the same but is
// refused, so changing an operator's sign text would make saved equations unreadable.
TEST(FractionCodingTest, OperatorIsItsSignAndAnUnknownSignFails)
{
    nlohmann::json document = encoded(FractionOperator(FractionOperatorInput::subtract));
    EXPECT_EQ(document, (nlohmann::json { { "operatorInput", "\u2212" } }));
    EXPECT_EQ(decoded<FractionOperator>(document), FractionOperator(FractionOperatorInput::subtract));

    EXPECT_THROW(decoded<FractionOperator>({ { "operatorInput", "-" } }), DecodingError);
    EXPECT_THROW(decoded<FractionOperator>(nlohmann::json::object()), DecodingError);
}

TEST(FractionCodingTest, ErrorIsItsMessage)
{
    nlohmann::json document = encoded(Abacor::FractionError("Oops"));
    EXPECT_EQ(document, (nlohmann::json { { "message", "Oops" } }));
    EXPECT_EQ(decoded<Abacor::FractionError>(document), Abacor::FractionError("Oops"));
    EXPECT_THROW(decoded<Abacor::FractionError>(nlohmann::json::object()), DecodingError);
}

// Unlike an operand, a fraction can't lack a part. It keeps the sign in its numerator, so -4/6 is
// written as -4 and 6 with no sign key.
TEST(FractionCodingTest, FractionAndSimplificationResultNeedBothKeys)
{
    Fraction fraction(dec("-4"), dec("6"));
    nlohmann::json document = encoded(fraction);
    EXPECT_EQ(document, (nlohmann::json { { "numerator", decimal("-4") }, { "denominator", decimal("6") } }));
    EXPECT_EQ(decoded<Fraction>(document), fraction);
    EXPECT_THROW(decoded<Fraction>({ { "numerator", decimal("1") } }), DecodingError);

    // Matches -4/6 above: divided by the factor 2 it is -2/3. The result is nested as a complete
    // fraction document.
    Abacor::FractionSimplifier::Result result(dec("2"), Fraction(dec("-2"), dec("3")));
    nlohmann::json resultDocument = encoded(result);
    EXPECT_EQ(resultDocument["factor"], decimal("2"));
    EXPECT_EQ(resultDocument["result"], encoded(Fraction(dec("-2"), dec("3"))));
    EXPECT_EQ(decoded<Abacor::FractionSimplifier::Result>(resultDocument), result);
    resultDocument.erase("factor");
    EXPECT_THROW(decoded<Abacor::FractionSimplifier::Result>(resultDocument), DecodingError);

    // A not-a-number fraction also keeps both keys, so it passes the check for required keys and
    // is still not-a-number.
    Fraction failed = decoded<Fraction>(encoded(Fraction::notANumber()));
    EXPECT_TRUE(failed.isNotANumber());
}

} // namespace
