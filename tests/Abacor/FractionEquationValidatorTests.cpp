/*
 * Checks the repair of an equation that ends in an operator, the findings of the validator and the
 * coded form of those findings. Table cases go from notation to equation, through fix or validate,
 * and back to text, with findings turning a result into names and item positions. The fixer
 * changes the equation it is given; the validator leaves it alone and returns a result that shares
 * it. The coding test pins down the key names and error numbers.
 */
#include "FractionAbacor/Equation/Fixer/FractionEquationFixer.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidator.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace FractionTesting;
using Abacor::FractionEquationFixer;
using Abacor::FractionEquationValidator;
using Abacor::FractionEquationValidatorError;
using Abacor::FractionEquationValidatorIndex;
using Abacor::FractionEquationValidatorResult;
using ErrorType = FractionEquationValidatorError::ErrorType;
using Foundation::DecodingError;
using Json = nlohmann::json;

std::string errorName(ErrorType type)
{
    switch (type) {
    case ErrorType::missingNumerator:
        return "missingNumerator";
    case ErrorType::missingDenominator:
        return "missingDenominator";
    case ErrorType::denominatorIsZero:
        return "denominatorIsZero";
    case ErrorType::doubleOperator:
        return "doubleOperator";
    case ErrorType::doubleOperand:
        return "doubleOperand";
    case ErrorType::invalidStartOfEquation:
        return "invalidStartOfEquation";
    case ErrorType::invalidEndOfEquation:
        return "invalidEndOfEquation";
    }
    return "?";
}

// "doubleOperand(1,2) ..." in the order found.
std::string findings(const FractionEquationValidatorResult& result)
{
    std::string text;
    for (const auto& error : result.errors()) {
        if (!text.empty())
            text += " ";
        text += errorName(error.errorType()) + "(";
        for (std::size_t i = 0; i < error.relatedIndices().size(); ++i)
            text += (i ? "," : "") + std::to_string(error.relatedIndices()[i].index());
        text += ")";
    }
    return text;
}

template<class T> Json encodedValidation(const T& value)
{
    return Json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(value)));
}

// T has to be named at the call, since no argument reveals it.
template<class T> T decodedValidation(const Json& document)
{
    return Foundation::JSONDecoder().decode<T>(Foundation::dataFromString(document.dump()));
}

TEST(FractionEquationFixerTest, RepeatsTheOperandBeforeALastOperator)
{
    struct Case {
        const char* components;
        bool applied;
        const char* expected;
    };
    // The operand before the last operator is repeated as an immutable one with its sign: "1 + 2
    // ×" appends 2, not the sum 3. Nothing is added when there is no last operator or when the
    // item before it is not an operand, as in "+ +" and "E +".
    const Case cases[] = {
        { "3 +", true, "3 + (3||)" },
        { "1 + 2 ×", true, "1 + 2 × (2||)" },
        { "1 + -[1|2|3] ÷", true, "1 + -[1|2|3] ÷ -(1|2|3)" },
        { "(|1|2) \u2212", true, "(|1|2) \u2212 (|1|2)" },
        { "", false, "" },
        { "+", false, "+" },
        { "+ +", false, "+ +" },
        { "E +", false, "E +" },
        { "1 + 2", false, "1 + 2" },
        { "1 + E", false, "1 + E" },
    };
    FractionEquationFixer fixer;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.components);
        // fix edits in place, so the case needs a fresh equation, and the text is read after the
        // call.
        auto fixed = equation(test.components);
        EXPECT_EQ(fixer.fix(*fixed).appliedFixes, test.applied);
        EXPECT_EQ(notation(*fixed), test.expected);
    }
}

TEST(FractionEquationFixerTest, TheRepeatedOperandIsACopy)
{
    auto fixed = equation("12 +");
    FractionEquationFixer().fix(*fixed);
    // "12" is read as a mutable operand, so this cast succeeds. Changing it must not reach the
    // appended operand, which holds its own value.
    auto typed = std::dynamic_pointer_cast<Abacor::FractionOperandMutable>(fixed->components()[0]);
    typed->setIntegerDigits(digits("5"));
    EXPECT_EQ(notation(*fixed), "5 + (12||)");

    EXPECT_EQ(findings(FractionEquationValidator().validate(*fixed)), "");
}

TEST(FractionEquationValidatorTest, FindingsInTheOrderRecorded)
{
    struct Case {
        const char* components;
        const char* findings;
    };
    // Findings go item by item. For one item, a fault at the start or end comes before the clash
    // with its left neighbour, and that clash before the item's own fraction faults: "+ +" gives
    // the end at 1 and then the pair 0,1. A zero numerator counts as present, and an operand with
    // no digits is accepted. An error item between two operands breaks up the pair, yet alone it
    // is neither a valid start nor a valid end.
    const Case cases[] = {
        { "", "" },
        { "5", "" },
        { "[||]", "" },
        { "-[||]", "" },
        { "(2|1|3) + [|3|4] × 7", "" },
        { "+", "invalidStartOfEquation(0) invalidEndOfEquation(0)" },
        { "+ +", "invalidStartOfEquation(0) invalidEndOfEquation(1) doubleOperator(0,1)" },
        { "(|1|0)", "denominatorIsZero(0)" },
        { "(||4)", "missingNumerator(0)" },
        { "[||0]", "missingNumerator(0) denominatorIsZero(0)" },
        { "[|3|]", "missingDenominator(0)" },
        { "× (|1|0) 2", "invalidStartOfEquation(0) denominatorIsZero(1) doubleOperand(1,2)" },
        { "1 + ×", "invalidEndOfEquation(2) doubleOperator(1,2)" },
        { "[|1|] [||2] + (5|0|0)",
            "missingDenominator(0) doubleOperand(0,1) missingNumerator(1) denominatorIsZero(3)" },
        { "1 E 2", "" },
        { "E", "invalidStartOfEquation(0) invalidEndOfEquation(0)" },
        { "1 + E + 2", "" },
    };
    FractionEquationValidator validator;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.components);
        auto validated = equation(test.components);
        auto result = validator.validate(*validated);
        EXPECT_EQ(findings(result), test.findings);
        EXPECT_EQ(result.isValid(), std::string(test.findings).empty());
        EXPECT_EQ(result.hasErrors(), !result.isValid());
        // validate takes a reference, yet the result holds the same object the test owns, not a
        // copy.
        EXPECT_EQ(result.equation(), validated);
        EXPECT_EQ(notation(*validated), test.components);
    }
}

TEST(FractionEquationValidatorTest, TheResultSharesTheEquation)
{
    auto validated = equation("1 +");
    auto result = FractionEquationValidator().validate(*validated);
    EXPECT_EQ(findings(result), "invalidEndOfEquation(1)");
    validated->mutableComponents().push_back(item("2"));
    // The operand added after validation shows up through the result, so a result is no snapshot
    // of the equation.
    EXPECT_EQ(notation(*result.equation()), "1 + 2");
}

TEST(FractionEquationValidatorTest, CodedForm)
{
    auto validated = equation("× (|1|0) [2||]");
    auto result = FractionEquationValidator().validate(*validated);
    Json document = encodedValidation(result);
    EXPECT_EQ(document["equation"], encodedValidation(validated));
    // The JSON library turns a brace list of string-keyed pairs into an object and other lists
    // into an array, hence the extra braces around single indices. The numbers 5, 2 and 4 are the
    // coded values of invalidStartOfEquation, denominatorIsZero and doubleOperand; changing the
    // enumerators' values would change the stored form.
    EXPECT_EQ(document["errors"],
        (Json { { { "relatedIndices", { { { "index", 0 } } } }, { "errorType", 5 } },
            { { "relatedIndices", { { { "index", 1 } } } }, { "errorType", 2 } },
            { { "relatedIndices", { { { "index", 1 } }, { { "index", 2 } } } }, { "errorType", 4 } } }));

    auto back = decodedValidation<FractionEquationValidatorResult>(document);
    EXPECT_NE(back.equation(), validated);
    // The operand "[2||]" comes out in its short form here.
    EXPECT_EQ(notation(*back.equation()), "× (|1|0) 2");
    EXPECT_EQ(back.errors(), result.errors());

    for (const char* key : { "equation", "errors" }) {
        SCOPED_TRACE(key);
        Json missing = document;
        missing.erase(key);
        EXPECT_THROW(decodedValidation<FractionEquationValidatorResult>(missing), DecodingError);
    }
    Json error = document["errors"][0];
    EXPECT_EQ(decodedValidation<FractionEquationValidatorError>(error),
        FractionEquationValidatorError(
            ErrorType::invalidStartOfEquation, { FractionEquationValidatorIndex(0) }));
    // Both values lie outside the error types, and decoding refuses them rather than picking a
    // fallback.
    for (int raw : { 7, -1 }) {
        Json unknown = error;
        unknown["errorType"] = raw;
        EXPECT_THROW(decodedValidation<FractionEquationValidatorError>(unknown), DecodingError);
    }
    for (const char* key : { "relatedIndices", "errorType" }) {
        Json missing = error;
        missing.erase(key);
        EXPECT_THROW(decodedValidation<FractionEquationValidatorError>(missing), DecodingError);
    }
    EXPECT_THROW(decodedValidation<FractionEquationValidatorIndex>(Json::object()), DecodingError);
}

} // namespace
