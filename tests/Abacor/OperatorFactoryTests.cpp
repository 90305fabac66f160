/*
 * Checks what the operator factory makes against two tables, one of operators and one of the two
 * parentheses. Several tests walk the tables, make an item for each row through make() and compare
 * its answers with the row. Archives are checked in two ways: roundTrip() encodes and decodes an
 * item, while archivedClassName() reads the raw archive without decoding it. The text test swaps
 * the installed text source, which is shared state, and has to put the earlier one back. A new
 * factory type needs a table row and a higher total in the sweep over raw type values.
 */
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/Parenthesis.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Abacor;
using Precedence = QVCalculatorOperatorPrecedence;

namespace {

// What the family answers for each type the factory makes.
struct Member {
    // Serves both as the key handed to the factory and as the value operatorType() must give back.
    QVCalculatorOperatorType type;
    // The name written into archives, which need not match the C++ type name. For operators it is
    // also the key for the run-time class lookup.
    const char* className;
    Precedence precedence;
    bool binary;
    bool repeatable;
};

constexpr Precedence P1 = Precedence::additive;
constexpr Precedence P2 = Precedence::multiplicative;
constexpr Precedence P3 = Precedence::exponential;
constexpr Precedence P4 = Precedence::unary;

// Two-operand rows sit at P1 to P3 and one-operand rows at P4. Being repeatable does not follow
// from the operand count: square root is unary and repeatable, the engineering exponent binary and
// not. Percentage is listed as unary because that is its mode when new.
const Member operators[] = {
    { QVCalculatorOperatorTypeAddition, "QVCalculatorOperatorAddition", P1, true, true },
    { QVCalculatorOperatorTypeSubtraction, "QVCalculatorOperatorSubtraction", P1, true, true },
    { QVCalculatorOperatorTypeMultiplication, "QVCalculatorOperatorMultiplication", P2, true, true },
    { QVCalculatorOperatorTypeDivision, "QVCalculatorOperatorDivision", P2, true, true },
    { QVCalculatorOperatorTypePercentage, "QVCalculatorOperatorPercentage", P4, false, false },
    { QVCalculatorOperatorTypeSin, "QVCalculatorOperatorSin", P4, false, false },
    { QVCalculatorOperatorTypeCos, "QVCalculatorOperatorCos", P4, false, false },
    { QVCalculatorOperatorTypeTan, "QVCalculatorOperatorTan", P4, false, false },
    { QVCalculatorOperatorTypeHyperbolicSin, "QVCalculatorOperatorHyperbolicSin", P4, false, false },
    { QVCalculatorOperatorTypeHyperbolicCos, "QVCalculatorOperatorHyperbolicCos", P4, false, false },
    { QVCalculatorOperatorTypeHyperbolicTan, "QVCalculatorOperatorHyperbolicTan", P4, false, false },
    { QVCalculatorOperatorTypeArcSin, "QVCalculatorOperatorArcSin", P4, false, false },
    { QVCalculatorOperatorTypeArcCos, "QVCalculatorOperatorArcCos", P4, false, false },
    { QVCalculatorOperatorTypeArcTan, "QVCalculatorOperatorArcTan", P4, false, false },
    { QVCalculatorOperatorTypeArcHyperbolicSin, "QVCalculatorOperatorArcHyperbolicSin", P4, false, false },
    { QVCalculatorOperatorTypeArcHyperbolicCos, "QVCalculatorOperatorArcHyperbolicCos", P4, false, false },
    { QVCalculatorOperatorTypeArcHyperbolicTan, "QVCalculatorOperatorArcHyperbolicTan", P4, false, false },
    { QVCalculatorOperatorTypeSquareRoot, "QVCalculatorOperatorSquareRoot", P4, false, true },
    { QVCalculatorOperatorTypeCubicRoot, "QVCalculatorOperatorCubicRoot", P4, false, true },
    { QVCalculatorOperatorTypeNthRoot, "QVCalculatorOperatorNthRoot", P3, true, true },
    { QVCalculatorOperatorTypeSquare, "QVCalculatorOperatorSquare", P4, false, true },
    { QVCalculatorOperatorTypeCubic, "QVCalculatorOperatorCubic", P4, false, true },
    { QVCalculatorOperatorTypeNthExponent, "QVCalculatorOperatorNthExponent", P3, true, true },
    { QVCalculatorOperatorTypePowerOfTen, "QVCalculatorOperatorPowerOfTen", P4, false, true },
    { QVCalculatorOperatorTypePowerOfE, "QVCalculatorOperatorPowerOfE", P4, false, true },
    { QVCalculatorOperatorTypePowerOfTwo, "QVCalculatorOperatorPowerOfTwo", P4, false, true },
    { QVCalculatorOperatorTypeEngineeringExponent, "QVCalculatorOperatorEngineeringExponent", P3, true,
        false },
    { QVCalculatorOperatorTypeNaturalLogarithm, "QVCalculatorOperatorNaturalLogarithm", P4, false, false },
    { QVCalculatorOperatorTypeCommonLogarithm, "QVCalculatorOperatorCommonLogarithm", P4, false, false },
    { QVCalculatorOperatorTypeBinaryLogarithm, "QVCalculatorOperatorBinaryLogarithm", P4, false, false },
    { QVCalculatorOperatorTypeMultiplicativeInverse, "QVCalculatorOperatorMultiplicativeInverse", P4, false,
        false },
    { QVCalculatorOperatorTypeFactorial, "QVCalculatorOperatorFactorial", P4, false, false },
};

// Kept apart because these items are not Operators, so their precedence and operand count are read
// through free functions that accept any item.
const Member parentheses[] = {
    { QVCalculatorOperatorTypeParenthesesOpen, "QVCalculatorOperatorOpenParentheses", Precedence::lowest,
        false, false },
    { QVCalculatorOperatorTypeParenthesesClose, "QVCalculatorOperatorCloseParentheses", Precedence::lowest,
        false, false },
};

// Returns the base type because parentheses are not operators; callers that need Operator members
// must cast. The result is null for a type the factory does not make.
std::shared_ptr<EquationItem> make(QVCalculatorOperatorType type)
{
    return OperatorFactory::create()->createOperator(type);
}

std::shared_ptr<EquationItem> roundTrip(const std::shared_ptr<EquationItem>& item)
{
    // Unarchiving asks only for the base class, so the concrete class has to come from the name
    // stored in the data.
    Foundation::Data data = Foundation::KeyedArchiver::archivedData(item);
    return Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<EquationItem>(data);
}

// The "$classname" of the archive's root object.
std::string archivedClassName(const std::shared_ptr<EquationItem>& item)
{
    // The references below point into this local tree, so it must stay alive until the name has
    // been copied out.
    Foundation::PropertyList archive = Foundation::KeyedArchiver::archivedPropertyList(item);
    const auto& objects = *archive.find("$objects")->array();
    // Slot 0 of a keyed archive's object list holds the "$null" marker, so the root object is at
    // index 1.
    const auto& root = *objects[1].dictionary();
    // The class is stored by reference: the UID is an index into the same object list. With a UID
    // of 2, objects[2] is the dictionary that holds the class name.
    auto classUID = root.at("$class").uid()->value;
    return *objects[classUID].dictionary()->at("$classname").string();
}

TEST(OperatorFactoryTests, EveryOperatorAnswersItsFamilyTable)
{
    for (const Member& member : operators) {
        SCOPED_TRACE(member.className);
        auto item = make(member.type);
        // A failed cast ends the whole test at the ASSERT, since the checks after it dereference
        // the pointer. The EXPECT checks let the remaining rows run.
        auto anOperator = std::dynamic_pointer_cast<Operator>(item);
        ASSERT_TRUE(anOperator);
        EXPECT_FALSE(isParenthesis(item));
        EXPECT_FALSE(isOperand(item));
        EXPECT_EQ(item->operatorType(), member.type);
        EXPECT_EQ(anOperator->precedence(), member.precedence);
        EXPECT_EQ(anOperator->isBinaryOperator(), member.binary);
        EXPECT_EQ(anOperator->isRepeatable(), member.repeatable);
        // Percentage is the one row expected to stop the solving, so the expected value is worked
        // out from the type instead of taking a table column.
        EXPECT_EQ(anOperator->stopFormulaSolvingAfterPerforming(),
            member.type == QVCalculatorOperatorTypePercentage);
        EXPECT_EQ(archivedClassName(item), member.className);
    }
}

TEST(OperatorFactoryTests, ParenthesesAreItemsButNoOperators)
{
    for (const Member& member : parentheses) {
        SCOPED_TRACE(member.className);
        auto item = make(member.type);
        ASSERT_TRUE(item);
        EXPECT_TRUE(isParenthesis(item));
        EXPECT_FALSE(isOperator(item));
        EXPECT_EQ(item->operatorType(), member.type);
        EXPECT_FALSE(itemIsBinaryOperator(item.get()));
        EXPECT_EQ(itemPrecedence(item.get()), Precedence::lowest);
        EXPECT_EQ(archivedClassName(item), member.className);
    }
    EXPECT_EQ(OpenParenthesesOperator::create()->description(), "(");
    EXPECT_EQ(CloseParenthesesOperator::create()->description(), ")");
}

TEST(OperatorFactoryTests, MakesNothingForKeysThatAreNoOperatorItems)
{
    // Building the expected set from the tables makes the sweep fail both when a listed type
    // yields nothing and when an unlisted one yields an item.
    std::set<QVCalculatorOperatorType> made;
    for (const Member& member : operators)
        made.insert(member.type);
    for (const Member& member : parentheses)
        made.insert(member.type);
    // 32 operators plus 2 parentheses. A set drops duplicates, so a type listed twice would leave
    // 33 and fail here.
    ASSERT_EQ(made.size(), 34u);
    // Tries 75 raw values, starting below zero. A type numbered above 72 is not reached, so the
    // bound has to grow with the enumeration.
    for (std::int64_t raw = -2; raw <= 72; ++raw) {
        auto type = QVCalculatorOperatorType(raw);
        SCOPED_TRACE(raw);
        EXPECT_EQ(make(type) != nullptr, made.contains(type));
    }
    // Only the reducer makes additive percentages.
    EXPECT_FALSE(make(QVCalculatorOperatorTypeAdditivePercentage));
}

TEST(OperatorFactoryTests, EachCallMakesANewObject)
{
    auto factory = OperatorFactory::create();
    auto first = factory->createOperator(QVCalculatorOperatorTypeAddition);
    auto second = factory->createOperator(QVCalculatorOperatorTypeAddition);
    // Comparing the shared pointers compares addresses, while the next line uses the items' own
    // equality: two separate objects that still count as equal.
    EXPECT_NE(first, second);
    EXPECT_TRUE(*first == *second);
}

TEST(OperatorFactoryTests, ArchivesCopiesAndEqualityFollowTheClass)
{
    std::vector<std::shared_ptr<EquationItem>> items;
    for (const Member& member : operators)
        items.push_back(make(member.type));
    for (const Member& member : parentheses)
        items.push_back(make(member.type));

    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& item = items[index];
        SCOPED_TRACE(QVCalculatorOperatorTypeToString(item->operatorType()));

        // typeid of references, not of `*pointer` (clang warns of the call's side effects).
        const EquationItem& original = *item;
        auto restored = roundTrip(item);
        ASSERT_TRUE(restored);
        EXPECT_NE(restored, item);
        const EquationItem& restoredItem = *restored;
        // On a reference to a polymorphic class typeid gives the dynamic type, so decoding to a
        // different subclass fails here.
        EXPECT_EQ(typeid(restoredItem), typeid(original));

        auto copy = item->copy();
        EXPECT_NE(copy, item);
        const EquationItem& copied = *copy;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_TRUE(*copy == *item);

        EXPECT_FALSE(item->isEqual(nullptr));
        // Compares all 34 items with one another, 1156 pairs, so both orders are covered. Sine and
        // cosine share precedence and operand count, yet must still differ.
        for (std::size_t other = 0; other < items.size(); ++other)
            EXPECT_EQ(*item == *items[other], other == index) << other;
    }
}

TEST(OperatorFactoryTests, OperatorsArchiveOnlyTheirClass)
{
    auto item = make(QVCalculatorOperatorTypeSin);
    Foundation::PropertyList archive = Foundation::KeyedArchiver::archivedPropertyList(item);
    const auto& root = *archive.find("$objects")->array()->at(1).dictionary();
    // The class reference is the only entry, so an operator like this one adds no keys of its own.
    // Percentage differs, as it also stores its mode.
    EXPECT_EQ(root.size(), 1u);
    EXPECT_TRUE(root.contains("$class"));
}

TEST(OperatorFactoryTests, OperatorsAreRunTimeClasses)
{
    for (const Member& member : operators) {
        SCOPED_TRACE(member.className);
        auto runtimeClass = Foundation::classFromString(member.className);
        ASSERT_TRUE(runtimeClass);
        // This path bypasses the factory, so a default-made instance has to know its own type
        // already.
        auto item = std::dynamic_pointer_cast<EquationItem>(runtimeClass->createInstance());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->operatorType(), member.type);
    }
}

// Gives every item the text of its type's name.
class NamingTextSource final : public EquationItemTextSource {
public:
    std::optional<std::string> getEquationTextForOperator(const EquationItem& item) const override
    {
        // Cosine is left without a text to give the test below a source that is installed but has
        // no answer.
        if (item.operatorType() == QVCalculatorOperatorTypeCos)
            return std::nullopt;
        return std::string(QVCalculatorOperatorTypeToString(item.operatorType()));
    }
    // The test below asks only for operator texts, so this and the remaining overrides give
    // minimal answers.
    std::optional<std::string> getShortOperatorText(QVCalculatorOperatorType) const override { return {}; }
    std::string formatDecimalNumber(const Foundation::DecimalNumber& number, std::int64_t, bool, std::int64_t,
        std::int64_t, bool) const override
    {
        return number.description();
    }
    std::optional<std::string> groupingSeparator() const override { return {}; }
};

TEST(OperatorFactoryTests, EquationTextsComeFromTheTextHelper)
{
    auto previous = EquationItemTextSource::installed();
    EquationItemTextSource::install(nullptr);
    // Addition gets a text once a source is in place, so the empty result here comes from the
    // missing source alone.
    EXPECT_EQ(make(QVCalculatorOperatorTypeAddition)->equationDisplayText(), "");

    EquationItemTextSource::install(std::make_shared<NamingTextSource>());
    EXPECT_EQ(
        make(QVCalculatorOperatorTypeAddition)->equationDisplayText(), "QVCalculatorOperatorTypeAddition");
    EXPECT_EQ(make(QVCalculatorOperatorTypeParenthesesOpen)->equationDisplayText(),
        "QVCalculatorOperatorTypeParenthesesOpen");
    // No text from the helper: an empty text.
    EXPECT_EQ(make(QVCalculatorOperatorTypeCos)->equationDisplayText(), "");
    // The checks above are EXPECT and not ASSERT, because an early return would skip this line and
    // leave the naming source installed for later tests.
    EquationItemTextSource::install(previous);
}

} // namespace
