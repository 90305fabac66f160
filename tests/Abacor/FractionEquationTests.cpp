/*
 * Checks an equation's texts, the formatter's errors and the coded form of an equation. The coding
 * tests build an equation from the short notation, encode it, compare the parsed document and
 * decode it again, then compare by notation because decoding makes new objects. Tests on the
 * FractionEquationTest fixture can also read the recorded log in writer, which shows whether a
 * text conversion failed. Hand-built documents separate the records that are skipped from those
 * that make decoding throw.
 */
#include "FractionAbacor/Equation/Formatter/EquationFormatter.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace {

using namespace FractionTesting;
using Abacor::EquationFormatter;
using Abacor::FractionEquation;
using Foundation::DecodingError;
using Json = nlohmann::json;

// Parsing the encoded bytes lets documents be compared by structure, so key order and blanks do
// not matter.
Json encodedEquation(const std::shared_ptr<FractionEquation>& equation)
{
    return Json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(equation)));
}

std::shared_ptr<FractionEquation> decodedEquation(const Json& document)
{
    return Foundation::JSONDecoder().decode<std::shared_ptr<FractionEquation>>(
        Foundation::dataFromString(document.dump()));
}

template<class T> Json encodedItem(const T& value)
{
    return Json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(value)));
}

class FractionEquationTest : public RecordingLogTest { };

TEST_F(FractionEquationTest, AnEmptyEquation)
{
    auto empty = FractionEquation::create();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->isNotEmpty());
    EXPECT_EQ(empty->debugEquationValue(), "");
    EXPECT_EQ(empty->debugDescription(), "");
    // An equation without items has no plain text, whereas its debug texts are merely empty.
    EXPECT_EQ(empty->stringRepresentation(), std::nullopt);

    Json document = encodedEquation(empty);
    EXPECT_EQ(document, (Json { { "components", Json::array() } }));
    EXPECT_TRUE(decodedEquation(document)->isEmpty());
}

TEST_F(FractionEquationTest, TextsJoinTheItemsWithoutSeparator)
{
    auto sum = equation("(2|1|3) + [|1|2] × -5");
    EXPECT_TRUE(sum->isNotEmpty());
    EXPECT_EQ(sum->stringRepresentation(), "(2+(1/3))+(1/2)×-5");
    EXPECT_EQ(sum->debugEquationValue(), "(2+(1/3))+(1/2)×-5");
    // The mutable operands [|1|2] and -5 appear under the same label as the immutable one.
    EXPECT_EQ(sum->debugDescription(),
        "FractionOperand: (2+(1/3))FractionOperator: +FractionOperand: (1/2)FractionOperator: "
        "×FractionOperand: -5");
    EXPECT_TRUE(writer->records.empty());
}

TEST_F(FractionEquationTest, NoPlainTextIsLoggedOnce)
{
    struct Case {
        const char* components;
        const char* message;
    };
    const Case cases[] = {
        { "1 E 2", "EquationFormatter failed with error: equationComponentIsNotStringRepresentable" },
        { "", "EquationFormatter failed with error: equationStringRepresentationIsEmpty" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.components);
        // Cleared per case, so the count below covers this one conversion.
        writer->records.clear();
        EXPECT_EQ(equation(test.components)->stringRepresentation(), std::nullopt);
        ASSERT_EQ(writer->records.size(), 1u);
        EXPECT_EQ(writer->records[0].type, Abacor::Log::LogType::error);
        EXPECT_EQ(writer->records[0].message, test.message);
    }
    // The debug text still shows the error item, where the plain text gives up on the whole
    // equation.
    EXPECT_EQ(equation("1 E 2")->debugEquationValue(), "1E2");
}

TEST(EquationFormatterTest, ErrorsAreTheirCases)
{
    using Error = EquationFormatter::EquationFormatterError;
    Error notRepresentable = Error::equationComponentIsNotStringRepresentable;
    EXPECT_EQ(notRepresentable, Error(Error::equationComponentIsNotStringRepresentable));
    EXPECT_FALSE(notRepresentable == Error(Error::equationStringRepresentationIsEmpty));
    // Two different cases must stay two entries, which needs hash and equality to agree.
    std::unordered_set<Error> errors { notRepresentable, Error::equationStringRepresentationIsEmpty };
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_STREQ(
        Error(Error::equationStringRepresentationIsEmpty).what(), "equationStringRepresentationIsEmpty");
}

TEST(FractionEquationCodingTest, EachRecordKeepsTheKindOfItsItem)
{
    auto original = equation("(1|2|3) + [1|02|]");
    Json document = encodedEquation(original);
    ASSERT_EQ(document["components"].size(), 3u);
    EXPECT_EQ(document["components"][0], (Json { { "operand", encodedItem(operand("1", "2", "3")) } }));
    EXPECT_EQ(document["components"][1], (Json { { "operatorType", { { "operatorInput", "+" } } } }));
    EXPECT_EQ(document["components"][2],
        (Json { { "mutableOperand", encodedItem(mutableOperand("1", "02", "")) } }));

    auto back = decodedEquation(document);
    // This compares pointers: decoding yields a second equation object, so the contents are
    // compared through notation. "02" keeps its leading zero because mutable operands hold digit
    // lists, not numbers.
    EXPECT_NE(back, original);
    EXPECT_EQ(notation(*back), "(1|2|3) + [1|02|]");
}

TEST(FractionEquationCodingTest, AnErrorItemWritesAnEmptyRecordThatDecodingDrops)
{
    auto withError = equation("1 E + 2");
    Json document = encodedEquation(withError);
    ASSERT_EQ(document["components"].size(), 4u);
    // The empty record still takes a place in the array, so four records are written and three
    // items come back.
    EXPECT_EQ(document["components"][1], Json::object());
    EXPECT_EQ(notation(*decodedEquation(document)), "1 + 2");
}

TEST(FractionEquationCodingTest, RecordsNamingNoItemOrSeveralAreSkipped)
{
    Json one = { { "mutableOperand", encodedItem(mutableOperand("1", "", "")) } };
    Json plus = { { "operatorType", { { "operatorInput", "+" } } } };
    Json two = { { "operand", encodedItem(operand("2", none, none)) } };
    // Two known keys in one record leave the kind undecided, so the 7 and the × both disappear.
    Json both = { { "operand", encodedItem(operand("7", none, none)) },
        { "operatorType", { { "operatorInput", "×" } } } };
    Json unknown = { { "fraction", 5 } };
    Json nullField = { { "operand", nullptr } };

    // Good records stand between the skipped ones to show that skipping neither ends the reading
    // nor changes the order of the rest.
    Json document = { { "components", { both, one, unknown, plus, Json::object(), nullField, two } } };
    EXPECT_EQ(notation(*decodedEquation(document)), "1 + (2||)");
}

TEST(FractionEquationCodingTest, DecodingFailsOnWhatCannotBeRead)
{
    EXPECT_THROW(decodedEquation(Json::object()), DecodingError);
    EXPECT_THROW(decodedEquation({ { "components", 3 } }), DecodingError);
    // An array element that is not an object throws, unlike an object with an unknown key, which
    // is skipped.
    EXPECT_THROW(decodedEquation({ { "components", { 3 } } }), DecodingError);
    // A record naming one known kind must also be readable: the ASCII "-" is not an operator's raw
    // value, and a mutable operand needs more than its sign.
    EXPECT_THROW(
        decodedEquation({ { "components", { { { "operatorType", { { "operatorInput", "-" } } } } } } }),
        DecodingError);
    EXPECT_THROW(
        decodedEquation({ { "components", { { { "mutableOperand", { { "isNegative", false } } } } } } }),
        DecodingError);
}

TEST(FractionEquationCodingTest, PropertyListRoundTrip)
{
    auto original = equation("-(|3|4) ÷ [||7] \u2212 -[||]");
    auto data = Foundation::PropertyListEncoder().encode(original);
    auto back = Foundation::PropertyListDecoder().decode<std::shared_ptr<FractionEquation>>(data);
    EXPECT_EQ(notation(*back), "-(|3|4) ÷ [||7] \u2212 -[||]");
}

} // namespace
