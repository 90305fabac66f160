/*
 * Checks the contract that equation items keep: telling operands, operators and parentheses apart,
 * the questions asked of operators, equality of items and of lists, copying, and the revision
 * numbers by which changes are found again. Small fake items with fixed answers replace most of
 * the real ones, so a test depends on the item functions and not on arithmetic or key handling.
 * The revisions and the log of changes are read through free functions and not through an item. A
 * test therefore first notes the latest revision and then compares against it, never against a
 * fixed number.
 */
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/Parenthesis.h"
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"

#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

// Counts the equality tests it is asked, so the list tests can see which pairs were compared.
struct Probe {
    // A test that makes several list comparisons sets this back to 0 itself before the next one it
    // counts.
    int comparisons = 0;
};

// An operand that equals another by value, not by identity, so two separately made fives are
// equal. It can report its equality tests to a probe.
class FakeNumber final : public Operand {
public:
    // The probe is not owned: it must outlive the number and its copies. With a null probe nothing
    // is counted.
    explicit FakeNumber(int value, Probe* probe = nullptr)
        : m_value(value)
        , m_probe(probe)
    { }

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeNumberInput; }
    std::string equationDisplayText() const override { return std::to_string(m_value); }
    std::shared_ptr<EquationItem> copyWithZone() const override
    {
        // The copy keeps the probe, so comparisons asked of copies land in the same count.
        return std::make_shared<FakeNumber>(m_value, m_probe);
    }
    bool isEqual(const EquationItem* other) const override
    {
        // Counted before the type is looked at, so a comparison with another kind of item, or with
        // null, counts as well. Only the left item's probe moves: 1 == 1 adds one, not two.
        if (m_probe)
            ++m_probe->comparisons;
        auto* number = dynamic_cast<const FakeNumber*>(other);
        return number && number->m_value == m_value;
    }
    DecimalNumber number() const override { return DecimalNumber(m_value); }
    bool isNotANumber() const override { return false; }
    std::int64_t currentFractionalPosition() const override { return 0; }
    bool showMinusSign() const override { return m_value < 0; }
    bool isConstant() const override { return false; }
    bool hasDecimalPart() const override { return false; }
    const Foundation::ArchiveClass& classForCoder() const override
    {
        // A function static, because the caller gets a reference that must stay valid after the
        // call.
        static const Foundation::ArchiveClass archiveClass { "FakeNumber" };
        return archiveClass;
    }
    void encodeWithCoder(Foundation::KeyedArchiver&) const override { }
    // Lets a test report a change without altering the value, since only the revision matters
    // there.
    void change() { markChanged(); }

private:
    int m_value;
    Probe* m_probe;
};

// A plus sign without state, so any two of them are equal, and the cast alone decides equality. A
// null item makes the cast null and so gives false.
class FakePlus final : public Operator {
public:
    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeAddition; }
    std::string equationDisplayText() const override { return "+"; }
    std::shared_ptr<EquationItem> copyWithZone() const override { return std::make_shared<FakePlus>(); }
    bool isEqual(const EquationItem* other) const override { return dynamic_cast<const FakePlus*>(other); }
    bool isBinaryOperator() const override { return true; }
    bool stopFormulaSolvingAfterPerforming() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::additive;
    }
    DecimalNumber performWith(
        const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const override
    {
        // Without a second operand the answer is not-a-number; the first operand is not passed
        // through.
        return b ? a.adding(*b) : DecimalNumber::notANumber();
    }
    const Foundation::ArchiveClass& classForCoder() const override
    {
        static const Foundation::ArchiveClass archiveClass { "FakePlus" };
        return archiveClass;
    }
    void encodeWithCoder(Foundation::KeyedArchiver&) const override { }
};

// Leaves isEqual as it inherits it. The equality test below relies on that to show the identity
// comparison, so an override here would defeat it.
class FakeOpen final : public Parenthesis {
public:
    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeParenthesesOpen; }
    std::string equationDisplayText() const override { return "("; }
    std::shared_ptr<EquationItem> copyWithZone() const override { return std::make_shared<FakeOpen>(); }
    const Foundation::ArchiveClass& classForCoder() const override
    {
        static const Foundation::ArchiveClass archiveClass { "FakeOpen" };
        return archiveClass;
    }
    void encodeWithCoder(Foundation::KeyedArchiver&) const override { }
};

// A null with a definite type. The kind tests are called with raw and with shared pointers, and a
// bare nullptr would not say which is meant.
const EquationItem* const noItem = nullptr;

} // namespace

TEST(EquationItemTests, KindsOfItems)
{
    std::shared_ptr<EquationItem> number = std::make_shared<FakeNumber>(5);
    std::shared_ptr<EquationItem> plus = std::make_shared<FakePlus>();
    std::shared_ptr<EquationItem> open = std::make_shared<FakeOpen>();
    std::shared_ptr<EquationItem> result = ResultEquationItem::create();

    EXPECT_TRUE(isOperand(number));
    EXPECT_FALSE(isOperator(number));
    EXPECT_FALSE(isParenthesis(number));
    EXPECT_TRUE(isOperator(plus));
    EXPECT_FALSE(isOperand(plus));
    EXPECT_TRUE(isParenthesis(open));
    EXPECT_FALSE(isOperator(open));
    // A result item belongs to an equation and yet is none of the three kinds, so code that
    // branches on the kind must not take "not an operand, not an operator" to mean a parenthesis.
    EXPECT_FALSE(isOperand(result) || isOperator(result) || isParenthesis(result));
    // A missing item is none of them.
    EXPECT_FALSE(isOperand(noItem) || isOperator(noItem) || isParenthesis(noItem));
    EXPECT_FALSE(isOperand(std::shared_ptr<EquationItem>()));

    // The casts give the same object.
    EXPECT_EQ(asOperand(number).get(), dynamic_cast<Operand*>(number.get()));
    EXPECT_EQ(asOperand(number)->number(), DecimalNumber(5));
    // A cast to the wrong kind gives null and does not stop the program, so a caller can test and
    // cast in one step.
    EXPECT_FALSE(asOperator(number));
    EXPECT_FALSE(asParenthesis(plus));
    EXPECT_TRUE(asParenthesis(open));
}

TEST(EquationItemTests, OperatorQuestionsOfOtherItemsAnswerNoAndLowest)
{
    FakePlus plus;
    FakeOpen open;
    FakeNumber number(1);
    EXPECT_TRUE(itemIsBinaryOperator(&plus));
    EXPECT_TRUE(itemIsRepeatable(&plus));
    EXPECT_EQ(itemPrecedence(&plus), QVCalculatorOperatorPrecedence::additive);
    // The cast on the first elements gives the list one element type; pointers to two different
    // classes would not deduce.
    for (const EquationItem* item :
        { static_cast<const EquationItem*>(&open), static_cast<const EquationItem*>(&number), noItem }) {
        EXPECT_FALSE(itemIsBinaryOperator(item));
        EXPECT_FALSE(itemIsRepeatable(item));
        EXPECT_EQ(itemPrecedence(item), QVCalculatorOperatorPrecedence::lowest);
        // The number is pinned along with the name, so a renumbering of the precedences that moves
        // the lowest away from 0 fails here.
        EXPECT_EQ(Swift::rawValue(itemPrecedence(item)), 0);
    }
}

// The answers are kept after the first question: an operator that changes them is asked again.
TEST(EquationItemTests, OperatorAnswersFollowTheirChange)
{
    auto percentage = PercentageOperator::create();
    EXPECT_EQ(itemType(percentage.get()), QVCalculatorOperatorTypePercentage);
    // This question has to come before the setter. It makes the item keep an answer, and only then
    // can the next check catch a kept answer that was not renewed.
    EXPECT_FALSE(itemIsBinaryOperator(percentage.get()));
    percentage->setIsBinaryOperator(true);
    EXPECT_TRUE(itemIsBinaryOperator(percentage.get()));
    // Becoming binary does not change the precedence: a percentage stays unary in rank even while
    // it takes two operands.
    EXPECT_EQ(itemPrecedence(percentage.get()), QVCalculatorOperatorPrecedence::unary);
    percentage->setIsBinaryOperator(false);
    EXPECT_FALSE(itemIsBinaryOperator(percentage.get()));
    EXPECT_EQ(itemType(noItem), QVCalculatorOperatorTypeNone);
}

// An operator== between items asks the left one, so both directions are tried for a number and a
// plus: each must refuse the other's type by its own cast.
TEST(EquationItemTests, ItemEqualityIsTheLeftItemsOwnTest)
{
    FakeNumber five(5);
    FakeNumber otherFive(5);
    FakeNumber six(6);
    FakePlus plus;
    FakeOpen open;
    FakeOpen otherOpen;

    EXPECT_TRUE(five == otherFive);
    EXPECT_FALSE(five == six);
    EXPECT_TRUE(five != plus);
    EXPECT_FALSE(plus == five);
    // Without a test of its own an item is equal only to itself.
    EXPECT_TRUE(open == open);
    EXPECT_FALSE(open == otherOpen);
    EXPECT_FALSE(five.isEqual(nullptr));

    // equalItems takes null on either side: two missing items are equal, and one missing item
    // differs from any present one.
    EXPECT_TRUE(equalItems(noItem, noItem));
    EXPECT_FALSE(equalItems(noItem, &five));
    EXPECT_FALSE(equalItems(&five, noItem));
    EXPECT_TRUE(equalItems(&five, &otherFive));
}

TEST(EquationItemTests, ListEqualityComparesInOrderUpToTheFirstDifference)
{
    Probe probe;
    auto number = [&](int value) -> std::shared_ptr<EquationItem> {
        return std::make_shared<FakeNumber>(value, &probe);
    };
    // The plus has no probe, so its comparisons stay out of the counts below: a full pass over
    // three equal pairs counts 2, one for each number.
    std::shared_ptr<EquationItem> plus = std::make_shared<FakePlus>();

    EXPECT_TRUE(equalItemLists(EquationItems {}, EquationItems {}));

    // Different counts: no item is asked.
    EXPECT_FALSE(equalItemLists(EquationItems { number(1) }, EquationItems { number(1), plus, number(2) }));
    EXPECT_EQ(probe.comparisons, 0);

    EXPECT_TRUE(equalItemLists(
        EquationItems { number(1), plus, number(2) }, EquationItems { number(1), plus->copy(), number(2) }));
    EXPECT_EQ(probe.comparisons, 2);

    // The first pair differs: the rest is not compared.
    probe.comparisons = 0;
    EXPECT_FALSE(equalItemLists(
        EquationItems { number(1), plus, number(2) }, EquationItems { number(9), plus, number(2) }));
    // Had the walk gone on past 1 against 9, the last pair would have been asked too and the count
    // would be 2.
    EXPECT_EQ(probe.comparisons, 1);

    // Positions matter.
    EXPECT_FALSE(equalItemLists(EquationItems { number(1), plus }, EquationItems { plus, number(1) }));
}

TEST(EquationItemTests, CopyGivesANewEqualObject)
{
    std::shared_ptr<EquationItem> number = std::make_shared<FakeNumber>(7);
    auto copy = number->copy();
    // Both halves are needed: another address shows that a new object was made, and equality shows
    // that it kept the value.
    EXPECT_NE(copy.get(), number.get());
    EXPECT_TRUE(*copy == *number);
}

TEST(EquationItemTests, OnlyAChangeMovesTheLatestChangeRevision)
{
    auto number = std::make_shared<FakeNumber>(1);
    const auto noted = latestItemRevision();
    // New items and copies are no changes: no cache holds them yet.
    auto other = std::make_shared<FakeNumber>(2);
    auto copy = other->copy();
    // At most, not equal: the latest change may be older than the noted revision, for instance one
    // left by an earlier test.
    EXPECT_LE(latestItemChangeRevision(), noted);
    // Making an item does take a new revision; it just does not count as a change.
    EXPECT_GT(latestItemRevision(), noted);
    number->change();
    EXPECT_GT(latestItemChangeRevision(), noted);
    EXPECT_EQ(latestItemChangeRevision(), number->revision());
}

TEST(EquationItemTests, TheChangesSinceARevisionAreListedNewestFirstWhileTheLogHoldsThem)
{
    auto first = std::make_shared<FakeNumber>(1);
    auto second = std::make_shared<FakeNumber>(2);
    const auto noted = latestItemRevision();
    // The noted revision itself is excluded, so a reader that is up to date gets an empty list.
    EXPECT_EQ(itemChangesSince(noted).count, 0u);
    first->change();
    second->change();
    first->change();
    // The changes alternate between the two items. Only neighbouring changes of one item are
    // folded together, so first appears twice and the count is 3.
    auto changes = itemChangesSince(noted);
    EXPECT_TRUE(changes.complete);
    ASSERT_EQ(changes.count, 3u);
    EXPECT_EQ(changes.items[0], first.get());
    EXPECT_EQ(changes.items[1], second.get());
    EXPECT_EQ(changes.items[2], first.get());
    EXPECT_TRUE(changes.operands[0]);
    EXPECT_EQ(itemChangesSince(first->revision()).count, 0u);
    // A run of changes of one item (the digits of a number) is one entry, at its latest revision.
    const auto beforeRun = latestItemRevision();
    second->change();
    const auto withinRun = second->revision();
    second->change();
    changes = itemChangesSince(noted);
    // The three entries from before plus one for the two new changes of second: 3 + 1 = 4, not 5.
    ASSERT_EQ(changes.count, 4u);
    EXPECT_EQ(changes.items[0], second.get());
    EXPECT_EQ(changes.items[1], first.get());
    // Asking from inside the run still finds it. The entry carries the revision of the second
    // change, which is later than withinRun, so a reader that saw only the first digit is told
    // again.
    for (auto revision : { beforeRun, withinRun }) {
        changes = itemChangesSince(revision);
        ASSERT_EQ(changes.count, 1u);
        EXPECT_EQ(changes.items[0], second.get());
    }
    EXPECT_EQ(itemChangesSince(second->revision()).count, 0u);
    // More changes than the log holds: the oldest are dropped, and the answer says so.
    for (std::size_t change = 0; change < ItemChanges::capacity; ++change)
        (change % 2 == 0 ? first : second)->change();
    // The loop switches items at every step, since changes of one item alone would fold into a
    // single entry and never fill the log. Its first change follows one of second, so that is a
    // new entry too. With capacity more entries, those just after the noted revision are gone.
    changes = itemChangesSince(noted);
    EXPECT_FALSE(changes.complete);
    EXPECT_EQ(changes.count, ItemChanges::capacity);
    // Completeness depends on where the question starts, not on whether entries were ever dropped:
    // the last change of first is at or next to the end of the log, so nothing after it is lost.
    EXPECT_TRUE(itemChangesSince(first->revision()).complete);
}
