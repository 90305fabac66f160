/*
 * Tests the decimal that is edited digit by digit, together with the two conversions it rests on.
 * The merger makes a number from two digit lists and a sign, and the splitter takes a number apart
 * again. The model keeps both sides in step: built from a value it shows the splitter's digits,
 * and after an edit its value equals what the merger makes of the digits. Further tests cover
 * not-a-number, comparison and the stored form. Most expectations are written as compact text such
 * as "-12|25".
 */
#include "Abacor/NumberInput/DecimalNumberDigitsMerger.h"
#include "Abacor/NumberInput/DecimalNumberDigitsSplitter.h"
#include "Abacor/NumberInput/EditableDecimal.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

using namespace Abacor;
using Foundation::DecimalNumber;
using Swift::FloatingPointSign;

namespace {

// "-12|25": the sign, the integer digits, a bar, the fractional digits.
std::string digits(const EditableDecimal& model)
{
    // The sign is written even when there are no digits, so "-|" is a negated model without
    // digits.
    std::string text = model.sign() == FloatingPointSign::minus ? "-" : "";
    for (auto digit : model.integerDigits())
        text += std::to_string(digit);
    text += '|';
    for (auto digit : model.fractionalDigits())
        text += std::to_string(digit);
    return text;
}

// Types the digits through the append calls, integer part first, so the model can hold what a
// value cannot, such as the trailing zero in "2|50". The characters must be 0 to 9, as each is
// turned into a number by subtracting '0'.
EditableDecimal modelWithDigits(std::string_view integerDigits, std::string_view fractionalDigits = {})
{
    EditableDecimal model;
    for (char digit : integerDigits)
        model.appendInteger(digit - '0');
    for (char digit : fractionalDigits)
        model.appendFractional(digit - '0');
    return model;
}

} // namespace

TEST(DecimalNumberDigitsMergerTests, ReadsTheDigitsAsText)
{
    using Digits = DecimalNumberDigitsMerger::Digits;
    // Two empty lists stand for zero, which is also how the splitter takes zero apart.
    EXPECT_EQ(DecimalNumberDigitsMerger::merge({}, {}, FloatingPointSign::plus), DecimalNumber(0));
    // "-0" is zero.
    auto minusZero = DecimalNumberDigitsMerger::merge({}, {}, FloatingPointSign::minus);
    EXPECT_TRUE(minusZero.isZero());
    // A missing integer part is read as 0, so the single fractional digit 5 with a minus gives
    // -0.5.
    EXPECT_EQ(
        DecimalNumberDigitsMerger::merge({}, Digits { 5 }, FloatingPointSign::minus), DecimalNumber("-0.5"));
    // A leading zero adds nothing: the digits 0 and 5 are the value 5.
    EXPECT_EQ(
        DecimalNumberDigitsMerger::merge(Digits { 0, 5 }, {}, FloatingPointSign::plus), DecimalNumber(5));
    EXPECT_EQ(DecimalNumberDigitsMerger::merge(Digits { 2 }, Digits { 5, 0 }, FloatingPointSign::plus),
        DecimalNumber("2.5"));
    // A value beyond the decimal's range is not-a-number.
    EXPECT_TRUE(DecimalNumberDigitsMerger::merge(Digits(200, 9), {}, FloatingPointSign::plus).isNaN());

    // Whatever the length, the value is the text's, as the decimal reader reads it (beyond 38
    // digits it rounds).
    std::mt19937 random(38);
    // Up to 24 digits on each side give at most 48 in all, so the rounds fall on both sides of the
    // 38 digits where rounding begins.
    std::uniform_int_distribution<int> digit(0, 9), length(0, 24);
    for (int round = 0; round < 2000; ++round) {
        Digits integer(static_cast<std::size_t>(length(random))),
            fraction(static_cast<std::size_t>(length(random)));
        for (auto* digits : { &integer, &fraction }) {
            for (auto& each : *digits)
                each = static_cast<std::int8_t>(round % 5 == 0 ? 0 : digit(random)); // some all zeros
        }
        // The sign alternates while every fifth round holds only zeros, so round 5, for example,
        // tests a minus in front of zeros.
        auto sign = round % 2 ? FloatingPointSign::minus : FloatingPointSign::plus;
        std::string text = sign == FloatingPointSign::minus ? "-" : "";
        for (auto each : integer)
            text += static_cast<char>('0' + each);
        // Builds the text the merger is expected to match: an empty integer part becomes 0, and
        // the point appears only with fractional digits. The lists {} and {5} give "0.5".
        if (integer.empty())
            text += '0';
        if (!fraction.empty())
            text += '.';
        for (auto each : fraction)
            text += static_cast<char>('0' + each);
        SCOPED_TRACE(text);
        auto merged = DecimalNumberDigitsMerger::merge(integer, fraction, sign);
        auto read = DecimalNumber::parse(text, ".");
        EXPECT_EQ(merged, read);
        // The sign is compared on its own, so that a minus in front of zeros is checked even where
        // equality of values would not show it.
        EXPECT_EQ(merged.isSignMinus(), read.isSignMinus());
    }
}

TEST(DecimalNumberDigitsSplitterTests, SplitsThePlainText)
{
    struct Case {
        const char* number;
        const char* expected; // as digits() writes it, or "none"
    };
    // Zero has no digits at all, and a value below one has no integer digits. Zeros after the
    // point that give a digit its place stay, as in "-|0001", while the last zero of 2.50 goes.
    // The longest number has 38 significant digits followed by four zeros, which are written out
    // in full.
    const Case cases[] = {
        { "0", "|" },
        { "0.5", "|5" },
        { "-12.25", "-12|25" },
        { "100", "100|" },
        { "-0.0001", "-|0001" },
        { "2.50", "2|5" },
        { "123456789012345678901234567890123456780000", "123456789012345678901234567890123456780000|" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto result = DecimalNumberDigitsSplitter::split(DecimalNumber(std::string_view(c.number)));
        // A fatal check, because the result is dereferenced right after it.
        ASSERT_TRUE(result);
        // Writes the result in the same form as digits(), which takes a model and not the
        // splitter's result.
        std::string text = result->sign == FloatingPointSign::minus ? "-" : "";
        for (auto digit : result->integerDigits)
            text += std::to_string(digit);
        text += '|';
        for (auto digit : result->fractionalDigits)
            text += std::to_string(digit);
        EXPECT_EQ(text, c.expected);
    }
    // Not-a-number has no digits, and the splitter reports that with an empty result instead of
    // empty lists, which would mean zero.
    EXPECT_FALSE(DecimalNumberDigitsSplitter::split(DecimalNumber::notANumber()));
}

TEST(EditableDecimalTests, BuiltFromAValue)
{
    EXPECT_EQ(digits(EditableDecimal()), "|");
    EXPECT_EQ(EditableDecimal().value(), DecimalNumber(0));
    EXPECT_EQ(digits(EditableDecimal(DecimalNumber("0.5"))), "|5");
    EditableDecimal negative(DecimalNumber("-12.25"));
    EXPECT_EQ(digits(negative), "-12|25");
    EXPECT_EQ(negative.value(), DecimalNumber("-12.25"));
    EXPECT_EQ(negative.numberOfIntegerDigits(), 2);
    EXPECT_EQ(negative.numberOfFractionalDigits(), 2);

    // The digits look the same as those of an empty model, so only the value and isValid tell the
    // two apart.
    EditableDecimal notANumber(DecimalNumber::notANumber());
    EXPECT_EQ(digits(notANumber), "|");
    EXPECT_TRUE(notANumber.value().isNaN());
    EXPECT_FALSE(notANumber.isValid());
    EXPECT_FALSE(notANumber.hasValue());

    // Typed trailing zeros stay in the digits, but a model made from the value has only its digits.
    auto typed = modelWithDigits("2", "50");
    EXPECT_EQ(digits(typed), "2|50");
    EXPECT_EQ(typed.value(), DecimalNumber("2.5"));
    // Going through the value drops the typed zero: 2|50 becomes 2.5 and then 2|5.
    EXPECT_EQ(digits(EditableDecimal(typed.value())), "2|5");
    EXPECT_TRUE(typed == EditableDecimal(DecimalNumber("2.5")));
}

// A model made from a value answers its questions before and after its digits are split alike,
// and its first edit works on the value's digits.
TEST(EditableDecimalTests, ValueDigitsSplitOnFirstUse)
{
    for (const char* text :
        { "0", "-0.001", "7", "100", "120.5", "-3.25", "1e20", "123456789012345678901234567890", "0.5", "-1",
            "9.99e-50", "1e127", "12345678901234567890123456789012345678e-20" }) {
        SCOPED_TRACE(text);
        DecimalNumber value(text);
        EditableDecimal model(value);
        // These five questions have to come before the digit lists are read. Asked afterwards,
        // they would only test a model whose digits are already split.
        bool fractional = model.hasFractionalDigits();
        bool integral = model.hasIntegerDigits();
        auto integerCount = model.numberOfIntegerDigits();
        auto fractionalCount = model.numberOfFractionalDigits();
        auto sign = model.sign();
        // Reading the lists gives the digits to compare with. For 9.99e-50 that is 52 fractional
        // digits, 49 zeros and then 999, and no integer digits.
        EXPECT_EQ(fractional, !model.fractionalDigits().empty());
        EXPECT_EQ(integerCount, static_cast<std::int64_t>(model.integerDigits().size()));
        EXPECT_EQ(fractionalCount, static_cast<std::int64_t>(model.fractionalDigits().size()));
        // The same questions again, now that the lists have been read, must give the same answers.
        EXPECT_EQ(model.hasFractionalDigits(), fractional);
        EXPECT_EQ(model.hasIntegerDigits(), integral);
        EXPECT_EQ(model.numberOfIntegerDigits(), integerCount);
        EXPECT_EQ(model.numberOfFractionalDigits(), fractionalCount);
        EXPECT_EQ(model.sign(), sign);
        EXPECT_EQ(model.value(), value);
    }
    EditableDecimal result(DecimalNumber("12.5"));
    // Nothing has read the digits yet, so the edit itself must first obtain 12 and 5 from the
    // value before it can add the 7.
    result.append(7);
    EXPECT_EQ(digits(result), "12|57");
    EditableDecimal negative(DecimalNumber("-40"));
    negative.negate();
    EXPECT_EQ(negative.value(), DecimalNumber(40));
    EXPECT_EQ(digits(negative), "40|");
}

TEST(EditableDecimalTests, Edits)
{
    // Each row has a start model, one edit and the digits expected after it, in the form that
    // digits() writes.
    struct Case {
        std::string_view name;
        EditableDecimal start;
        std::function<void(EditableDecimal&)> edit;
        const char* expected;
    };
    // An insert position is the index the new digit takes, so a position equal to the number of
    // digits adds at the end. Edits with a digit or position out of range leave the model as it
    // was. Removing the 1 of 105 leaves 05, which is shortened to 5, but 100 keeps its 00. A
    // separator position counts digits from the left over both parts, so 3 in 12.34 gives 123|4.
    const Case cases[] = {
        { "zero into an empty model", {}, [](auto& m) { m.insertInteger(0, 0); }, "0|" },
        { "second zero after a leading zero", modelWithDigits("0"), [](auto& m) { m.insertInteger(0, 1); },
            "0|" },
        { "a digit after a leading zero replaces it", modelWithDigits("0"),
            [](auto& m) { m.insertInteger(5, 1); }, "5|" },
        { "no zero in front of a number", modelWithDigits("12"), [](auto& m) { m.insertInteger(0, 0); },
            "12|" },
        { "a digit in front of a number", modelWithDigits("12"), [](auto& m) { m.insertInteger(3, 0); },
            "312|" },
        { "zero inside a number", modelWithDigits("12"), [](auto& m) { m.insertInteger(0, 1); }, "102|" },
        { "integer position beyond the digits", modelWithDigits("12"), [](auto& m) { m.insertInteger(3, 3); },
            "12|" },
        { "negative integer position", modelWithDigits("12"), [](auto& m) { m.insertInteger(3, -1); },
            "12|" },
        { "digit outside 0-9", modelWithDigits("12"), [](auto& m) { m.insertInteger(10, 2); }, "12|" },
        { "fractional zeros anywhere", modelWithDigits("1", "5"), [](auto& m) { m.insertFractional(0, 0); },
            "1|05" },
        { "fractional position beyond the digits", modelWithDigits("1", "5"),
            [](auto& m) { m.insertFractional(7, 2); }, "1|5" },
        { "append goes to the fraction when there is one", modelWithDigits("1", "5"),
            [](auto& m) { m.append(7); }, "1|57" },
        { "append goes to the integer otherwise", modelWithDigits("1"), [](auto& m) { m.append(7); }, "17|" },
        { "removing the 1 of 105", modelWithDigits("105"), [](auto& m) { m.removeIntegerDigit(0); }, "5|" },
        { "removing the 1 of 100", modelWithDigits("100"), [](auto& m) { m.removeIntegerDigit(0); }, "00|" },
        { "removing outside the digits", modelWithDigits("12"), [](auto& m) { m.removeIntegerDigit(2); },
            "12|" },
        { "removing a fractional digit", modelWithDigits("1", "23"),
            [](auto& m) { m.removeFractionalDigit(0); }, "1|3" },
        { "last digit: fractional first", modelWithDigits("12", "3"), [](auto& m) { m.removeLastDigit(); },
            "12|" },
        { "last digit: then integer", modelWithDigits("12"), [](auto& m) { m.removeLastDigit(); }, "1|" },
        { "last digit of nothing", {}, [](auto& m) { m.removeLastDigit(); }, "|" },
        { "separator after 1 of 123", modelWithDigits("123"), [](auto& m) { m.moveDecimalSeparator(1); },
            "1|23" },
        { "separator at 0 of 123", modelWithDigits("123"), [](auto& m) { m.moveDecimalSeparator(0); },
            "|123" },
        { "separator at the end of 123", modelWithDigits("123"), [](auto& m) { m.moveDecimalSeparator(3); },
            "123|" },
        { "separator beyond 123", modelWithDigits("123"), [](auto& m) { m.moveDecimalSeparator(4); },
            "123|" },
        { "separator moved within 12.34", modelWithDigits("12", "34"),
            [](auto& m) { m.moveDecimalSeparator(3); }, "123|4" },
        { "removing the separator keeps a typed leading zero", modelWithDigits("0", "5"),
            [](auto& m) { m.removeDecimalSeparator(); }, "05|" },
        { "negate", modelWithDigits("12"), [](auto& m) { m.negate(); }, "-12|" },
        { "negate without digits", {}, [](auto& m) { m.negate(); }, "-|" },
        { "clear", EditableDecimal(DecimalNumber("-12.5")), [](auto& m) { m.clear(); }, "|" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is constant and the edits change their model, so each row works on a copy.
        EditableDecimal model = c.start;
        c.edit(model);
        EXPECT_EQ(digits(model), c.expected);
        // The value always follows the digits.
        EXPECT_EQ(model.value(),
            DecimalNumberDigitsMerger::merge(model.integerDigits(), model.fractionalDigits(), model.sign()));
    }
}

TEST(EditableDecimalTests, ZeroValuesAndSigns)
{
    EditableDecimal model;
    // A minus can come before the first digit: the model keeps the sign although its value is
    // still zero and hasValue stays false.
    model.negate();
    EXPECT_EQ(model.sign(), FloatingPointSign::minus);
    EXPECT_TRUE(model.value().isZero());
    EXPECT_FALSE(model.hasValue());

    // Digits 0 and 5 joined become 05, the value 5.
    auto joined = modelWithDigits("0", "5");
    joined.removeDecimalSeparator();
    EXPECT_EQ(joined.value(), DecimalNumber(5));
}

TEST(EditableDecimalTests, NotANumberRefusesDigitEditsUntilCleared)
{
    EditableDecimal model(DecimalNumber::notANumber());
    // Each of these five edits must leave the model alone. One that got through would show as a
    // digit or sign in the text, or as a value that is a number.
    model.insertInteger(5, 0);
    model.insertFractional(5, 0);
    model.append(5);
    model.removeLastDigit();
    model.negate();
    EXPECT_EQ(digits(model), "|");
    EXPECT_TRUE(model.value().isNaN());

    // The separator operations have no guard: they merge the empty lists into zero.
    EditableDecimal moved(DecimalNumber::notANumber());
    // Position 0 is within range for a model without digits, so the move goes ahead and merges.
    moved.moveDecimalSeparator(0);
    EXPECT_EQ(moved.value(), DecimalNumber(0));

    // Clearing brings the model back to a valid, empty state in which digits are accepted again.
    model.clear();
    EXPECT_TRUE(model.isValid());
    model.append(7);
    EXPECT_EQ(model.value(), DecimalNumber(7));

    // A merge the reader refuses makes the model not-a-number.
    auto huge = modelWithDigits(std::string(160, '9'));
    EXPECT_TRUE(huge.isValid());
    // The loop finds the limit without naming it: 160 nines are still valid, and at most ten more
    // must make the model invalid.
    for (int more = 0; more < 10 && huge.isValid(); ++more)
        huge.appendInteger(9);
    EXPECT_FALSE(huge.isValid());
    auto count = huge.numberOfIntegerDigits();
    // The 160 digits at the start and the ten the loop may add.
    EXPECT_LE(count, 170);
    // The model is now not-a-number, so a further digit is refused and the count stays the same.
    huge.appendInteger(1);
    EXPECT_EQ(huge.numberOfIntegerDigits(), count);
}

TEST(EditableDecimalTests, ComparesByValueAlone)
{
    auto typed = modelWithDigits("2", "50");
    EditableDecimal plain(DecimalNumber("2.5"));
    EXPECT_TRUE(typed == plain);
    // Neither model is less than the other, although their digits, 2|50 and 2|5, differ.
    EXPECT_FALSE(typed < plain);
    EXPECT_TRUE(typed <= plain);
    EXPECT_TRUE(typed >= plain);
    EditableDecimal three(DecimalNumber(3));
    EXPECT_TRUE(typed < three);
    EXPECT_TRUE(three > typed);
    EXPECT_FALSE(three <= typed);
}

TEST(EditableDecimalTests, KeyedForm)
{
    // The JSON tree shows the keys as the property list holds them.
    auto json = Foundation::JSONEncoder().encode(EditableDecimal(DecimalNumber("-12.5")));
    std::string text(json.begin(), json.end());
    EXPECT_NE(text.find("\"decimalNumber\":{"), std::string::npos) << text;
    // The minus sign is stored as 1; a plus is stored as 0, as the test of errors below uses it.
    EXPECT_NE(text.find("\"sign\":1"), std::string::npos) << text;

    auto data = Foundation::PropertyListEncoder().encode(modelWithDigits("12", "50"));
    auto decoded = Foundation::PropertyListDecoder().decode<EditableDecimal>(data);
    // Typed trailing zeros are not stored: the value's digits come back.
    EXPECT_EQ(digits(decoded), "12|5");

    // The stored sign is taken, not the value's: -0 survives as a minus sign with value zero.
    EditableDecimal minusZero;
    // The model has no digits, so its minus exists only in the sign and would be lost if decoding
    // took the sign from a zero value.
    minusZero.negate();
    auto restored = Foundation::PropertyListDecoder().decode<EditableDecimal>(
        Foundation::PropertyListEncoder().encode(minusZero));
    EXPECT_EQ(restored.sign(), FloatingPointSign::minus);
    EXPECT_TRUE(restored.value().isZero());

    // Not-a-number has no digits: it reads back as not-a-number, whatever the stored sign.
    auto fromNotANumber = Foundation::PropertyListDecoder().decode<EditableDecimal>(
        Foundation::PropertyListEncoder().encode(EditableDecimal(DecimalNumber::notANumber())));
    EXPECT_FALSE(fromNotANumber.isValid());
    EXPECT_TRUE(fromNotANumber.value().isNaN());
    EXPECT_EQ(digits(fromNotANumber), "|");
}

TEST(EditableDecimalTests, KeyedFormErrors)
{
    // Turns the text into bytes and decodes them, so each check below can write its object in
    // place.
    auto decode = [](std::string json) {
        return Foundation::JSONDecoder().decode<EditableDecimal>(Foundation::Data(json.begin(), json.end()));
    };
    // The mantissa 125 with exponent -1 is 12.5.
    const std::string number
        = R"({"exponent":-1,"length":1,"isNegative":false,"isCompact":true,"mantissa":[125,0,0,0,0,0,0,0]})";
    // The complete object decodes, so each failure below comes from the one thing changed: no
    // sign, no number, a sign given as text, and a sign that is neither 0 nor 1.
    EXPECT_EQ(decode(R"({"decimalNumber":)" + number + R"(,"sign":0})").value(), DecimalNumber("12.5"));
    EXPECT_THROW(decode(R"({"decimalNumber":)" + number + "}"), Foundation::DecodingError);
    EXPECT_THROW(decode(R"({"sign":0})"), Foundation::DecodingError);
    EXPECT_THROW(decode(R"({"decimalNumber":)" + number + R"(,"sign":"0"})"), Foundation::DecodingError);
    EXPECT_THROW(decode(R"({"decimalNumber":)" + number + R"(,"sign":2})"), Foundation::DecodingError);
}
