/*
 * Checks how a number input is written to a keyed archive and what is accepted when one is read
 * back. Written archives are examined as a property list tree and decoded again, comparing the
 * value as well as the typed state. Layouts of other versions, and broken ones, come from a helper
 * object that archives under the number input's class name, so the real decoder runs on
 * hand-picked keys. Expected states are strings such as "12|5 E": sign and integer digits, a bar,
 * the fractional digits, and E once the separator counts as entered.
 */
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "tests/Abacor/NumberInputTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Abacor;
using namespace NumberInputTesting;
using Foundation::ArchiveValue;
using Foundation::DecimalNumber;
using Foundation::KeyedArchiver;
using Foundation::KeyedUnarchiver;

namespace {

using Input = std::shared_ptr<QVCalculatorOperatorNumberInput>;

// Gives null when the archive is refused, so a test has to assert the result before dereferencing
// it.
Input restored(const Foundation::Data& data)
{
    return KeyedUnarchiver::safeUnarchivedObjectOfClass<QVCalculatorOperatorNumberInput>(data);
}

// The result is a new object built from the bytes, so whatever it shares with the input has passed
// through the archive.
Input roundTrip(const Input& input)
{
    return restored(KeyedArchiver::archivedData(input));
}

// Writes what older (or foreign) builds wrote under the number input's class name.
class ArchiveWriter final : public Foundation::Coding {
public:
    explicit ArchiveWriter(std::function<void(KeyedArchiver&)> write)
        : m_write(std::move(write))
    { }
    // The unarchiver picks the class to build from the name in the archive. Reporting the number
    // input's name here makes its decoder read the keys that m_write wrote.
    const Foundation::ArchiveClass& classForCoder() const override
    {
        // Returned by reference, so it has to outlive the call; a plain local would dangle.
        static const Foundation::ArchiveClass archiveClass { std::string(
            QVCalculatorOperatorNumberInput::className) };
        return archiveClass;
    }
    void encodeWithCoder(KeyedArchiver& coder) const override { m_write(coder); }

private:
    std::function<void(KeyedArchiver&)> m_write;
};

// The closure writes its keys through the writer, and the resulting bytes are decoded like a real
// archive. A key the closure leaves out is simply absent.
Input readWritten(std::function<void(KeyedArchiver&)> write)
{
    return restored(KeyedArchiver::archivedData(std::make_shared<ArchiveWriter>(std::move(write))));
}

// The form that versions 1 and 2 keep under "number": the encoded digit model rather than a
// decimal number object.
Foundation::Data modelData(const DecimalNumber& number)
{
    return Foundation::PropertyListEncoder().encode(EditableDecimal(number));
}

class NumberInputArchiveTests : public testing::Test {
protected:
    // The text source is shared state outside the fixture, so one installed by another test in the
    // same process could otherwise still be in place.
    void SetUp() override { EquationItemTextSource::install(nullptr); }
};

} // namespace

TEST_F(NumberInputArchiveTests, WritesVersionTwo)
{
    auto input
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeConstantPi);
    auto tree = KeyedArchiver::archivedPropertyList(input);
    const auto& objects = *tree.find("$objects")->array();
    // The archived root sits at index 1 of the object table. "number" is an object of its own,
    // reached from here by a uid that indexes the same table.
    const auto& entry = objects[1];
    EXPECT_EQ(entry.find("codingVersion")->integer(), 2);
    EXPECT_EQ(entry.find("isReadOnly")->boolean(), true);
    EXPECT_EQ(entry.find("numberType")->integer(), 45);
    EXPECT_EQ(entry.find("operandType")->integer(), 1);
    EXPECT_FALSE(entry.find("decimalSeparatorEntered"));
    EXPECT_FALSE(entry.find("trailingFractionalZeros"));
    EXPECT_EQ(entry.dictionary()->size(), 6u); // the five keys and "$class"

    // The optional keys only where the value alone loses what was typed.
    auto keysOf = [](const char* keys) {
        auto typedInput = QVCalculatorOperatorNumberInput::create();
        enter(*typedInput, typed(keys));
        auto archived = KeyedArchiver::archivedPropertyList(typedInput);
        return archived.find("$objects")->array()->at(1);
    };
    EXPECT_EQ(keysOf("5.").find("decimalSeparatorEntered")->boolean(), true);
    EXPECT_FALSE(keysOf("5.").find("trailingFractionalZeros"));
    // The value 2.5 accounts for one of the three typed fractional digits, so two zeros have to be
    // stored. The separator key stays out because fractional digits already imply a separator.
    EXPECT_EQ(keysOf("2.500").find("trailingFractionalZeros")->integer(), 2);
    EXPECT_FALSE(keysOf("2.500").find("decimalSeparatorEntered"));
    EXPECT_EQ(keysOf("2.5").dictionary()->size(), 6u);

    // "number" refers to a data object: a binary property list of the digit model, unwrapped.
    auto uid = entry.find("number")->uid();
    ASSERT_TRUE(uid);
    const auto* data = objects[uid->value].data();
    ASSERT_TRUE(data);
    EXPECT_EQ(Foundation::stringView(*data).substr(0, 8), "bplist00");
    auto model = Foundation::PropertyListSerialization::propertyList(*data);
    ASSERT_TRUE(model.isDictionary());
    EXPECT_EQ(model.dictionary()->size(), 2u);
    EXPECT_EQ(model.find("sign")->integer(), 0);
    const auto* decimal = model.find("decimalNumber");
    ASSERT_TRUE(decimal && decimal->isDictionary());
    // Pi carries 35 digits after the separator, so the mantissa is a whole number scaled by ten to
    // the power -35. "length" agrees with the number of mantissa entries.
    EXPECT_EQ(decimal->find("exponent")->integer(), -35);
    EXPECT_EQ(decimal->find("length")->integer(), 8);
    EXPECT_EQ(decimal->find("mantissa")->array()->size(), 8u);
}

TEST_F(NumberInputArchiveTests, VersionTwoRoundTrip)
{
    auto half = roundTrip(QVCalculatorOperatorNumberInput::create(DecimalNumber("0.5")));
    ASSERT_TRUE(half);
    // The 0 in front of the separator is not a digit of the model, so the integer side is empty.
    EXPECT_EQ(state(*half), "|5 E");

    auto negative = QVCalculatorOperatorNumberInput::create(DecimalNumber("-12.5"));
    negative->setIsReadOnly(true);
    negative->setNumberType(QVCalculatorOperatorTypeConstantRandom);
    auto back = roundTrip(negative);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number(), DecimalNumber("-12.5"));
    EXPECT_TRUE(back->isNegative());
    EXPECT_TRUE(back->isReadOnly());
    EXPECT_EQ(back->numberType(), QVCalculatorOperatorTypeConstantRandom);
    // Version 2 stores the operand type on its own. Were it derived from the number type, as in
    // version 1, this input would come back as random.
    EXPECT_EQ(back->operandType(), NumberInputOperandType::typed);
    EXPECT_TRUE(*back == *negative);
    // The arguments are the key, the digit budget and the cursor, with -1 for the end. Being
    // read-only does not stop a digit, so -12.5 becomes -12.53.
    back->enterWithDigit(QVCalculatorOperatorTypeDigitThree, 9, -1);
    EXPECT_EQ(back->number(), DecimalNumber("-12.53"));

    auto e = roundTrip(QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
        QVCalculatorOperatorTypeConstantNaturalExponent));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->operandType(), NumberInputOperandType::naturalExponent);
    EXPECT_TRUE(e->isConstant());
    EXPECT_EQ(
        e->number(), DecimalNumber(std::string_view(QVCalculatorOperatorNumberInput::naturalExponentText)));

    // Through an allow-list too, and reachable by its run-time name.
    auto allowed
        = KeyedUnarchiver::unarchivedObjectOfClass<EquationItem>(KeyedArchiver::archivedData(negative),
            Foundation::ArchiveClassSet().add<QVCalculatorOperatorNumberInput>());
    // The base class is what was asked for, so the concrete type comes from the archive and has to
    // be in the set.
    ASSERT_TRUE(allowed);
    EXPECT_TRUE(*allowed == *negative);
    auto runtimeClass = Foundation::classFromString("QVCalculatorOperatorNumberInput");
    ASSERT_TRUE(runtimeClass);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(runtimeClass->createInstance()));

    // What was typed beyond the value comes back: a lone separator, fractional zeros.
    struct Typed {
        const char* keys;
        const char* restored;
    };
    // "~." keeps its sign and separator although the value is zero. "0.00" keeps both fractional
    // zeros but not the integer zero, which typing alone leaves as "0|00 E".
    const Typed typedCases[] = {
        { "5.", "5| E" },
        { "~.", "-| E" },
        { "2.50", "2|50 E" },
        { "0.00", "|00 E" },
        { "10.0", "10|0 E" },
        { "2.5", "2|5 E" },
        { "25", "25|" },
    };
    for (const auto& c : typedCases) {
        SCOPED_TRACE(c.keys);
        auto input = QVCalculatorOperatorNumberInput::create();
        enter(*input, typed(c.keys));
        auto restoredInput = roundTrip(input);
        ASSERT_TRUE(restoredInput);
        EXPECT_EQ(state(*restoredInput), c.restored);
        // This holds for "0.00" too, so equality does not depend on the typed integer zero that
        // was lost.
        EXPECT_TRUE(*restoredInput == *input);
    }

    // Not-a-number is stored as such and reads back as such (an error result stays an error).
    auto notANumber = roundTrip(QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()));
    ASSERT_TRUE(notANumber);
    EXPECT_TRUE(notANumber->isNotANumber());
}

TEST_F(NumberInputArchiveTests, EachArchiveHoldsTheNumberAsItIsThen)
{
    // One number archived after every key: the stored digit model is always the current one, the
    // sign of a minus zero included (its value equals plain zero's).
    auto input = QVCalculatorOperatorNumberInput::create();
    // The steps act on one input and build up: after "5" it is 12.5, then the sign changes, and
    // the two backspaces take off the 5 and the separator.
    for (const char* keys : { "", "1", "2", ".", "5", "~", "<", "<", "C", "~", "~", "7" }) {
        SCOPED_TRACE(keys);
        enter(*input, typed(keys));
        auto tree = KeyedArchiver::archivedPropertyList(input);
        const auto& objects = *tree.find("$objects")->array();
        auto uid = objects[1].find("number")->uid();
        ASSERT_TRUE(uid);
        // Compares bytes, not values, with a fresh encoding of the live model. An encoding kept
        // from an earlier key would differ here.
        EXPECT_EQ(
            *objects[uid->value].data(), Foundation::PropertyListEncoder().encode(input->editableNumber()));
        auto restoredInput = roundTrip(input);
        ASSERT_TRUE(restoredInput);
        // The states can match exactly because no step types a leading zero, which would not
        // survive decoding.
        EXPECT_EQ(state(*restoredInput), state(*input));
    }
}

TEST_F(NumberInputArchiveTests, ReadsOlderVersions)
{
    // Version 0: the value itself as a decimal number object, the operand type from numberType.
    auto v0 = readWritten([](KeyedArchiver& coder) {
        coder.encodeInteger(0, "codingVersion");
        coder.encodeBool(true, "isReadOnly");
        coder.encodeInteger(46, "numberType");
        coder.encodeDecimalNumber(DecimalNumber("2.71828182845904523536028747135266250"), "number");
    });
    ASSERT_TRUE(v0);
    EXPECT_EQ(v0->operandType(), NumberInputOperandType::naturalExponent);
    EXPECT_EQ(v0->numberType(), QVCalculatorOperatorTypeConstantNaturalExponent);
    EXPECT_TRUE(v0->isReadOnly());
    // The archive holds no separator key; the separator counts as entered because the value has
    // fractional digits.
    EXPECT_TRUE(v0->decimalSeparatorEntered());
    // The archived text ends in one more zero than this one. The two are equal as values, which is
    // what is compared.
    EXPECT_EQ(v0->number(), DecimalNumber("2.7182818284590452353602874713526625"));

    // The oldest archives had no version at all.
    auto unversioned = readWritten([](KeyedArchiver& coder) {
        // Without a version the number is read as in version 0, from a decimal number object. The
        // absent "isReadOnly" reads as false.
        coder.encodeInteger(9, "numberType");
        coder.encodeDecimalNumber(DecimalNumber("-7"), "number");
    });
    ASSERT_TRUE(unversioned);
    EXPECT_EQ(state(*unversioned), "-7|");
    EXPECT_EQ(unversioned->operandType(), NumberInputOperandType::typed);
    EXPECT_FALSE(unversioned->isReadOnly());

    // Version 1: the property list, the operand type still derived.
    struct Case {
        std::int64_t numberType;
        NumberInputOperandType operandType;
    };
    const Case cases[] = {
        { 45, NumberInputOperandType::pi },
        { 46, NumberInputOperandType::naturalExponent },
        { 47, NumberInputOperandType::random },
        { 9, NumberInputOperandType::typed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numberType);
        auto v1 = readWritten([&](KeyedArchiver& coder) {
            coder.encodeInteger(1, "codingVersion");
            coder.encodeBool(false, "isReadOnly");
            coder.encodeInteger(c.numberType, "numberType");
            coder.encodeData(modelData(DecimalNumber("0.25")), "number");
            coder.encodeInteger(0, "operandType"); // not read in version 1
        });
        ASSERT_TRUE(v1);
        // The value is 0.25 in each row, so the operand type can come from the number type alone:
        // 45, 46 and 47 select the constants and 9 gives typed.
        EXPECT_EQ(v1->operandType(), c.operandType);
        EXPECT_EQ(v1->numberType(), c.numberType);
        EXPECT_EQ(state(*v1), "|25 E");
    }
}

TEST_F(NumberInputArchiveTests, RefusesWhatItCannotRead)
{
    auto write = [](std::int64_t version, ArchiveValue number, std::int64_t operandType = 0) {
        // Captures by value because the returned closure runs after the parameters of the outer
        // lambda are gone.
        return [=](KeyedArchiver& coder) {
            coder.encodeInteger(version, "codingVersion");
            coder.encodeBool(false, "isReadOnly");
            coder.encodeInteger(9, "numberType");
            coder.encodeObject(number, "number");
            coder.encodeInteger(operandType, "operandType");
        };
    };
    const auto goodData = ArchiveValue(modelData(DecimalNumber(12)));
    // The baseline: this archive is readable, so each refusal below is due to the one argument
    // that differs.
    ASSERT_TRUE(readWritten(write(2, goodData)));

    // Versions on either side of 0...2 are refused outright, not read as the nearest known one.
    EXPECT_FALSE(readWritten(write(3, goodData)));
    EXPECT_FALSE(readWritten(write(-1, goodData)));
    // "number" of the wrong kind for the version.
    EXPECT_FALSE(readWritten(write(2, ArchiveValue(DecimalNumber(12)))));
    EXPECT_FALSE(readWritten(write(1, ArchiveValue("12"))));
    EXPECT_FALSE(readWritten(write(2, ArchiveValue())));
    // Version 0 wants a decimal number object, so the very data that version 2 accepts is refused.
    EXPECT_FALSE(readWritten(write(0, goodData)));
    EXPECT_FALSE(readWritten(write(0, ArchiveValue())));
    // Data that is no property list, or no digit model.
    EXPECT_FALSE(readWritten(write(2, ArchiveValue(Foundation::dataFromString("not a property list")))));
    // A well-formed property list with "sign" but no "decimalNumber", so it gets past the parser
    // and fails as a digit model.
    const auto notAModel
        = Foundation::PropertyListEncoder().encode(std::map<std::string, int> { { "sign", 0 } });
    EXPECT_FALSE(readWritten(write(2, ArchiveValue(notAModel))));

    // Fractional zeros beyond what any display types, or fewer than none, read as none.
    for (std::int64_t zeros :
        { std::int64_t(-1), QVCalculatorOperatorNumberInput::maximumTrailingFractionalZeros + 1 }) {
        // A bad count does not cost the user the number: 2.5 still loads and only the extra zeros
        // are dropped. The base keys are written first and the count is added to the same coder.
        auto input = readWritten([&](KeyedArchiver& coder) {
            write(2, ArchiveValue(modelData(DecimalNumber("2.5"))))(coder);
            coder.encodeInteger(zeros, "trailingFractionalZeros");
        });
        ASSERT_TRUE(input);
        EXPECT_EQ(state(*input), "2|5 E");
    }
    // Older versions never carry them.
    auto olderWithKeys = readWritten([&](KeyedArchiver& coder) {
        write(1, ArchiveValue(modelData(DecimalNumber("2"))))(coder);
        // If version 1 honoured this key, the state would be "2| E".
        coder.encodeBool(true, "decimalSeparatorEntered");
    });
    ASSERT_TRUE(olderWithKeys);
    EXPECT_EQ(state(*olderWithKeys), "2|");

    // An operand type outside 0...3 reads as typed.
    auto unknownOperandType = readWritten(write(2, goodData, 7));
    ASSERT_TRUE(unknownOperandType);
    // Unlike an unknown version, an unknown operand type does not refuse the archive; the number
    // is kept.
    EXPECT_EQ(unknownOperandType->operandType(), NumberInputOperandType::typed);
}
