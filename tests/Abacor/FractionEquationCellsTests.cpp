/*
 * Tests the cells that draw a fraction equation, from the values that name a cell's kind up to
 * finished layouts. The layout tests follow one path: a cell or item view is created, given a
 * value, framed and laid out, and then its labels, divider bar and fitting size are compared with
 * numbers worked out from the padding and gaps. Expected text sizes come from the labels
 * themselves, so font metrics are not hard-coded. Visibility and frames are read after
 * layoutIfNeeded, since setting a value only asks for a layout pass. The layout tests share a
 * fixture that puts the device idiom back to phone.
 */
#include "Abacor/Views/FractionEquationCells.h"
#include "Abacor/Views/FractionEquationViewContracts.h"
#include "Abacor/Views/FractionItemView.h"
#include "EngineTestSupport.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/UIKit/Application/Device.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Abacor;
using CoreGraphics::Size;
using Foundation::DecimalNumber;
using Kind = FractionEquationCellKind;

namespace {

// Returns an optional rather than a bare number so that the conditional in cellOperand has a
// common type for its two branches, a value or nullopt.
std::optional<DecimalNumber> part(int value)
{
    return DecimalNumber(value);
}

// A missing part is nullopt, which is not the same as a part of zero. For example,
// cellOperand(std::nullopt, 3, 4, true) is -3/4 without a whole part, not with a whole part of 0.
FractionOperand cellOperand(std::optional<int> whole, std::optional<int> numerator,
    std::optional<int> denominator, bool negative = false)
{
    auto decimal = [](std::optional<int> value) { return value ? part(*value) : std::nullopt; };
    return FractionOperand(decimal(whole), decimal(numerator), decimal(denominator), negative);
}

// A label without a text and one with an empty text both read as "". Tests that must tell the two
// apart compare label->text() with std::nullopt directly.
std::string text(const std::shared_ptr<UIKit::Label>& label)
{
    return label->text().value_or("");
}

// The four texts of an item view: sign, whole part, numerator, denominator.
std::vector<std::string> texts(const FractionItemView& view)
{
    return { text(view.signLabel()), text(view.integerLabel()), text(view.numeratorLabel()),
        text(view.denominatorLabel()) };
}

// Rounds up the width of one label. The expected widths below add up these rounded parts, which
// can be more than the rounded sum: 10.2 and 5.3 give 11 + 6 = 17, not 16. The 1000 x 1000 offer
// leaves the short test texts unconstrained.
double ceilWidth(const std::shared_ptr<UIKit::Label>& label)
{
    return std::ceil(label->sizeThatFits({ 1000, 1000 }).width);
}

// The current device is shared by the tests, so an idiom set in one of them would change the
// layout in the next. TearDown also runs after a failed assertion, and it runs while m_environment
// still exists, because members are destroyed later with the fixture.
class FractionCellsTest : public testing::Test {
protected:
    void TearDown() override
    {
        UIKit::Device::current()->setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::phone);
    }
    EngineTesting::EngineEnvironment m_environment;
};

} // namespace

TEST(FractionEquationCellKindTest, KindsAreEqualByCaseAndOperatorSign)
{
    const FractionOperator plus(FractionOperatorInput::add);
    const Kind kinds[] = { Kind::fractionOperator(plus),
        Kind::fractionOperator(FractionOperator(FractionOperatorInput::subtract)),
        Kind::fractionOperator(FractionOperator(FractionOperatorInput::divide)),
        Kind::fractionOperator(FractionOperator(FractionOperatorInput::multiply)), Kind::fractionOperand(),
        Kind::resultSymbol(), Kind::resultValue(), Kind::resultError(), Kind::placeholder() };
    // Compares all 81 ordered pairs of the nine kinds, so a kind must equal itself, differ from
    // the other eight, and do so in both directions. The four operator kinds differ only in their
    // sign.
    for (std::size_t a = 0; a < std::size(kinds); ++a)
        for (std::size_t b = 0; b < std::size(kinds); ++b)
            EXPECT_EQ(kinds[a] == kinds[b], a == b) << a << " " << b;
    EXPECT_EQ(
        Kind::fractionOperator(plus), Kind::fractionOperator(FractionOperator(FractionOperatorInput::add)));
    // Equal kinds must have equal hashes, or an unordered container would treat two separately
    // built "add" kinds as different keys.
    EXPECT_EQ(std::hash<Kind>()(Kind::fractionOperator(plus)),
        std::hash<Kind>()(Kind::fractionOperator(FractionOperator(FractionOperatorInput::add))));
    // The nine kinds give nine entries, and inserting the add kind once more must leave the size
    // at nine.
    std::unordered_set<Kind> keys(std::begin(kinds), std::end(kinds));
    keys.insert(Kind::fractionOperator(plus));
    EXPECT_EQ(keys.size(), std::size(kinds));

    struct Case {
        Kind kind;
        bool selectable;
    };
    // What the user enters can be selected, and so can the placeholder; the three result kinds
    // can't.
    const Case cases[] = { { Kind::fractionOperator(plus), true }, { Kind::fractionOperand(), true },
        { Kind::resultSymbol(), false }, { Kind::resultValue(), false }, { Kind::resultError(), false },
        { Kind::placeholder(), true } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind.value().index());
        EXPECT_EQ(test.kind.isSelectable(), test.selectable);
    }
}

TEST(FractionEquationCellKindTest, OnlyTheExtraCellsAtTheEndAreOutsideTheEquation)
{
    // Feeds two fixed counts to isIndexOutsideEquation, which it does not override, so the
    // inherited calculation is what gets tested. The answer depends on the counts alone, which is
    // why the cells and accessory views can be null.
    class Counts final : public FractionEquationViewDataSourceType {
    public:
        Counts(std::int64_t count, std::int64_t extra)
            : m_count(count)
            , m_extra(extra)
        { }
        std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return m_extra; }
        std::int64_t numberOfItems() const override { return m_count; }
        std::shared_ptr<FractionEquationCellType> cell(std::int64_t, FractionEquationViewType&) override
        {
            return nullptr;
        }
        std::shared_ptr<FractionEquationAccessoryType> accessoryView(
            std::int64_t, FractionEquationViewType&) override
        {
            return nullptr;
        }

    private:
        std::int64_t m_count, m_extra;
    };
    Counts none(5, 0);
    Counts two(5, 2);
    // With five items of which two are extra, the first index outside is 5 - 2 = 3. Indexes 5 and
    // 6, past the last item, count as outside too, while -1 does not. Without extra cells no index
    // is outside, not even 5 or 6.
    for (std::int64_t index = -1; index < 7; ++index) {
        EXPECT_FALSE(none.isIndexOutsideEquation(index)) << index;
        EXPECT_EQ(two.isIndexOutsideEquation(index), index >= 3) << index;
    }
}

TEST_F(FractionCellsTest, TheItemViewShowsTheSignWholePartAndFraction)
{
    struct Case {
        const char* name;
        FractionOperand value;
        std::vector<std::string> texts;
        bool bar;
    };
    // One part that is not a number spoils the whole operand. In the last row the whole part 2,
    // the denominator 3 and the minus sign are all dropped, and the replacement text appears alone
    // in the whole-part label.
    const Case cases[] = {
        { "1 2/3", cellOperand(1, 2, 3), { "", "1", "2", "3" }, true },
        { "-3/4", cellOperand(std::nullopt, 3, 4, true), { "-", "", "3", "4" }, true },
        { "5", cellOperand(5, std::nullopt, std::nullopt), { "", "5", "", "" }, false },
        { "not a number", FractionOperand::notANumber(), { "", "no value", "", "" }, false },
        { "not-a-number numerator", FractionOperand(part(2), DecimalNumber::notANumber(), part(3), true),
            { "", "no value", "", "" }, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto view = FractionItemView::create();
        view->setFrame({ 0, 0, 120, 40 });
        view->set(test.value, "no value");
        EXPECT_EQ(texts(*view), test.texts);
        // set only marks the view as needing layout. The hidden states below are therefore read
        // after layoutIfNeeded.
        EXPECT_TRUE(view->needsLayout());
        view->layoutIfNeeded();
        EXPECT_EQ(view->dividerBar()->isHidden(), !test.bar);
        EXPECT_EQ(view->signLabel()->isHidden(), test.texts[0].empty());
        EXPECT_EQ(view->integerLabel()->isHidden(), test.texts[1].empty());
    }

    // The bar of -3/4 starts one gap after the sign; the numerator sits above its centre line and the
    // denominator below it, both centred on it.
    auto view = FractionItemView::create();
    view->setFrame({ 0, 0, 80, 40 });
    view->set(cellOperand(std::nullopt, 3, 4, true), "Error");
    view->layoutIfNeeded();
    const auto bar = view->dividerBar()->frame();
    // The 6 is the default gap between parts, and the 3 in the next two checks is the padding at
    // the left and right edges. With no whole part there is one gap, not two.
    EXPECT_DOUBLE_EQ(bar.minX(), view->signLabel()->frame().maxX() + 6);
    EXPECT_DOUBLE_EQ(view->signLabel()->frame().minX(), 3);
    EXPECT_DOUBLE_EQ(bar.maxX(), 80 - 3);
    EXPECT_DOUBLE_EQ(view->numeratorLabel()->center().x, bar.midX());
    EXPECT_DOUBLE_EQ(view->denominatorLabel()->center().x, bar.midX());
    // The labels stop 2 points short of the bar's centre line. The tolerance of 1 leaves room for
    // rounding of the label heights.
    EXPECT_NEAR(view->numeratorLabel()->frame().maxY(), bar.midY() - 2, 1);
    EXPECT_NEAR(view->denominatorLabel()->frame().minY(), bar.midY() + 2, 1);

    view->clear();
    EXPECT_EQ(texts(*view), (std::vector<std::string> { "", "", "", "" }));
    // The bar was visible for -3/4, so this pass shows that a cleared view hides it again.
    view->layoutIfNeeded();
    EXPECT_TRUE(view->dividerBar()->isHidden());
}

TEST_F(FractionCellsTest, TheItemViewIsAsWideAsItsPartsWithAGapBetweenEachTwo)
{
    auto whole = FractionItemView::create();
    whole->set(false, "5", std::nullopt, std::nullopt);
    // A lone whole part has no gaps, so only the padding of 3 on either side is added.
    EXPECT_DOUBLE_EQ(whole->sizeThatFits({ 500, 500 }).width, ceilWidth(whole->integerLabel()) + 6);

    auto mixed = FractionItemView::create();
    mixed->set(true, "12", "3", "45");
    const Size fitting = mixed->sizeThatFits({ 500, 500 });
    // Three columns, namely sign, whole part and fraction, have two gaps of 6 between them, plus 6
    // for the padding. The fraction column is as wide as its wider part, here the denominator 45
    // rather than the numerator 3.
    EXPECT_DOUBLE_EQ(fitting.width,
        ceilWidth(mixed->signLabel()) + ceilWidth(mixed->integerLabel())
            + ceilWidth(mixed->denominatorLabel()) + 2 * 6 + 6);
    const double partHeight = std::ceil(mixed->denominatorLabel()->sizeThatFits({ 500, 500 }).height);
    // Either half of the fraction needs the text height plus 2 points to the bar's centre line. A
    // part height of 20 would give (20 + 2) * 2 + 6 = 50.
    EXPECT_DOUBLE_EQ(fitting.height, std::ceil((partHeight + 2) * 2) + 6);

    mixed->setInterItemSpacing(10);
    // Raising the spacing from 6 to 10 adds 4 to each of the two gaps, hence 8.
    EXPECT_DOUBLE_EQ(mixed->sizeThatFits({ 500, 500 }).width, fitting.width + 8);
    EXPECT_EQ(ceil(Size { 1.2, 3 }), (Size { 2, 3 }));
    // Rounding -0.5 up gives negative zero, which compares equal to 0.
    EXPECT_EQ(ceiled(Size { 0.5, -0.5 }), (Size { 1, -0.0 }));
}

TEST_F(FractionCellsTest, PartsTooWideForTheViewAreDrawnSmallerAndTheFractionStaysWhole)
{
    struct Case {
        const char* whole;
        double width;
        bool cutShort; // still too wide at the smallest text scale
    };
    const Case cases[] = {
        { "1234567890123456", 300, false },
        { "12345678901234567890", 300, false },
        { "12345678901234567890123456789012345678", 200, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.whole);
        auto view = FractionItemView::create();
        // The fonts are set by hand, large for the sign and whole part and smaller for the
        // fraction, so that the long numbers are sure to exceed the offered widths.
        for (const auto& label : { view->signLabel(), view->integerLabel() })
            label->setFont(UIKit::Font::systemFont(36));
        for (const auto& label : { view->numeratorLabel(), view->denominatorLabel() })
            label->setFont(UIKit::Font::systemFont(21));
        view->set(true, test.whole, "1", "3");
        // An offer of zero does not squeeze the view: it yields the natural size, which serves as
        // the reference for the height below.
        const Size own = view->sizeThatFits({ 0, 0 });
        ASSERT_GT(own.width, test.width);
        const Size fitting = view->sizeThatFits({ test.width, 100 });
        EXPECT_EQ(fitting, (Size { test.width, own.height })) << "as wide as offered, as high as ever";
        view->setFrame({ { 0, 0 }, fitting });
        view->layoutIfNeeded();

        // Everything inside the view, the fraction whole: the bar under numerator and denominator.
        const auto bar = view->dividerBar()->frame();
        EXPECT_FALSE(view->dividerBar()->isHidden());
        EXPECT_GT(bar.width(), 0);
        EXPECT_DOUBLE_EQ(bar.maxX(), test.width - 3);
        for (const auto& label :
            { view->signLabel(), view->integerLabel(), view->numeratorLabel(), view->denominatorLabel() }) {
            EXPECT_GE(label->frame().minX(), 0);
            // The right limit is the padding edge. The tiny 1e-9 only absorbs floating-point error
            // from the scaling.
            EXPECT_LE(label->frame().maxX(), test.width - 3 + 1e-9);
        }
        EXPECT_LE(view->numeratorLabel()->frame().width(), bar.width() + 1e-9);
        // All shrunk by about one factor, down to the smallest text scale.
        const double scale = view->integerLabel()->fontScaleToFitBounds();
        EXPECT_LT(scale, 1);
        EXPECT_GE(scale, FractionItemView::minimumTextScale);
        // The labels hold different texts in different fonts, so their scales agree only roughly.
        EXPECT_NEAR(view->numeratorLabel()->fontScaleToFitBounds(), scale, 0.1);
        // The exact comparison works because a scale that reaches the limit must be the constant
        // itself. Just the 38 digits in a width of 200 get there; the two rows 300 wide must stay
        // above it.
        EXPECT_EQ(scale == FractionItemView::minimumTextScale, test.cutShort);
    }

    // Parts that fit keep their size.
    auto fits = FractionItemView::create();
    fits->set(false, "12", "1", "3");
    EXPECT_EQ(fits->sizeThatFits({ 300, 100 }), fits->sizeThatFits({ 0, 0 }));
}

TEST_F(FractionCellsTest, InAViewFortyHighTheBarIsAtEighteenWithItsCentreAtNineteen)
{
    auto view = FractionItemView::create();
    view->setFrame({ 0, 0, 60, 40 });
    view->set(false, std::nullopt, "1", "2");
    view->layoutIfNeeded();
    // The bar covers 18 to 20, so its lower edge, not its centre, lies on the middle of the
    // 40-point view.
    EXPECT_DOUBLE_EQ(view->dividerBar()->frame().minY(), 18);
    EXPECT_DOUBLE_EQ(view->dividerBar()->frame().midY(), 19);
    EXPECT_DOUBLE_EQ(view->dividerBar()->frame().height(), 2);
    EXPECT_DOUBLE_EQ(view->dividerBar()->frame().minX(), 3) << "without a sign or whole part";

    // The unary plus turns each lambda into a plain function pointer, which gives the list one
    // element type to loop over.
    for (auto change : { +[](FractionItemView& v) { v.setFractionItemSpacing(3); },
             +[](FractionItemView& v) { v.setDividerBarHeight(4); },
             +[](FractionItemView& v) { v.setInterItemSpacing(1); },
             +[](FractionItemView& v) {
                 v.setPadding({ 1, 1, 1, 1 });
             } }) {
        // Brings the layout up to date first. Otherwise the flag could be left over from the
        // setter before, and the check would prove nothing about this one.
        view->layoutIfNeeded();
        change(*view);
        EXPECT_TRUE(view->needsLayout());
    }
}

TEST_F(FractionCellsTest, TheErrorCellFitsItsMessageInsideItsPaddingCappedAtTheOfferedSize)
{
    auto cell = FractionErrorCell::create(Kind::resultError());
    EXPECT_EQ(cell->subviews().size(), 1u);
    EXPECT_TRUE(cell->clipsToBounds());
    EXPECT_FALSE(cell->cursorShouldFillView());
    EXPECT_EQ(cell->padding(), (UIKit::EdgeInsets { 4, 4, 4, 4 }));
    cell->setEquationItem(std::make_shared<FractionError>("Division by zero is not defined here"));
    EXPECT_EQ(text(cell->label()), "Division by zero is not defined here");

    struct Case {
        Size offered;
    };
    for (const Case& test : { Case { { 50, 20 } }, Case { { 1000, 1000 } }, Case { { 1000, 12 } } }) {
        SCOPED_TRACE(test.offered.width);
        const Size needed = cell->label()->sizeThatFits(test.offered);
        // The padding of 4 on each side adds 8 to the label's size, and the sum is then capped in
        // each direction separately. In the 1000 x 12 case the height is cut to 12 while the width
        // stays as the text needs it.
        const Size expected { std::min(std::ceil(needed.width + 8), test.offered.width),
            std::min(std::ceil(needed.height + 8), test.offered.height) };
        EXPECT_EQ(cell->sizeThatFits(test.offered), expected);
    }
    // A message wider and taller than 50 x 20 allows is cut to it.
    EXPECT_EQ(cell->sizeThatFits({ 50, 20 }), (Size { 50, 20 }));

    cell->setFrame({ 0, 0, 100, 30 });
    cell->layoutIfNeeded();
    // The label fills the cell inside its padding: 100 - 8 = 92 wide and 30 - 8 = 22 high.
    EXPECT_EQ(cell->label()->frame(), (CoreGraphics::Rect { 4, 4, 92, 22 }));

    // An item that is not an error must remove the old message, not leave it standing.
    cell->setEquationItem(std::make_shared<FractionOperator>(FractionOperatorInput::add));
    EXPECT_EQ(cell->label()->text(), std::nullopt);
}

TEST_F(FractionCellsTest, TheOperandCellShowsZeroErrorsAndMessages)
{
    struct Case {
        const char* name;
        std::shared_ptr<FractionEquationItem> item;
        std::vector<std::string> texts;
    };
    // An operand with no parts shows 0, but a lone minus sign stays without one. An error item
    // shows its message after "= ", whereas an operand that is not a number shows the fixed text
    // "Error". An operator or a null item leaves the labels empty.
    const Case cases[] = {
        { "1 2/3", std::make_shared<FractionOperand>(cellOperand(1, 2, 3)), { "", "1", "2", "3" } },
        { "empty", std::make_shared<FractionOperand>(cellOperand(std::nullopt, std::nullopt, std::nullopt)),
            { "", "0", "", "" } },
        { "only the sign",
            std::make_shared<FractionOperand>(cellOperand(std::nullopt, std::nullopt, std::nullopt, true)),
            { "-", "", "", "" } },
        { "not a number", std::make_shared<FractionOperand>(FractionOperand::notANumber()),
            { "", "Error", "", "" } },
        { "an error item", std::make_shared<FractionError>("too big"), { "", "= too big", "", "" } },
        { "an operator", std::make_shared<FractionOperator>(FractionOperatorInput::add), { "", "", "", "" } },
        { "nothing", nullptr, { "", "", "", "" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto cell = FractionOperandCell::create(Kind::fractionOperand());
        cell->setEquationItem(test.item);
        EXPECT_EQ(texts(*cell->fractionView()), test.texts);
        cell->setFrame({ 0, 0, 100, 50 });
        // The cell's pass gives the fraction view its frame. The view's own pass, which settles
        // the bar, has to come after it.
        cell->layoutIfNeeded();
        cell->fractionView()->layoutIfNeeded();
        EXPECT_EQ(cell->fractionView()->dividerBar()->isHidden(), test.texts[2].empty());
    }

    auto cell = FractionOperandCell::create(Kind::resultValue());
    EXPECT_EQ(cell->padding(), (UIKit::EdgeInsets { 2, 2, 2, 2 }));
    EXPECT_FALSE(cell->cursorShouldFillView());
    cell->setEquationItem(std::make_shared<FractionOperand>(cellOperand(1, 2, 3)));
    // The operand cell takes its padding off the offer before measuring: 100 x 50 less 2 on each
    // side leaves 96 x 46. The 4 is then added back to the result.
    const Size inside = cell->fractionView()->sizeThatFits({ 96, 46 });
    EXPECT_EQ(cell->sizeThatFits({ 100, 50 }), (Size { inside.width + 4, inside.height + 4 }));
    cell->setFrame({ 0, 0, 100, 50 });
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->fractionView()->frame(), (CoreGraphics::Rect { 2, 2, 96, 46 }));
}

TEST_F(FractionCellsTest, TheOperatorCellShowsItsDebugTextRaisedAboveTheMiddle)
{
    struct Case {
        UIKit::UserInterfaceIdiom idiom;
        double raise;
    };
    for (const auto& test :
        { Case { UIKit::UserInterfaceIdiom::phone, 3 }, Case { UIKit::UserInterfaceIdiom::pad, 5 } }) {
        SCOPED_TRACE(test.raise);
        // Set before the cell is created, so that the idiom holds for creation as well as for
        // layout.
        UIKit::Device::current()->setUserInterfaceIdiom(test.idiom);
        auto cell = FractionOperatorCell::create(
            Kind::fractionOperator(FractionOperator(FractionOperatorInput::divide)));
        EXPECT_TRUE(cell->cursorShouldFillView());
        cell->setEquationItem(std::make_shared<FractionOperator>(FractionOperatorInput::divide));
        EXPECT_EQ(text(cell->operatorLabel()), "FractionOperator: ÷");
        cell->setFrame({ 0, 0, 200, 40 });
        cell->layoutIfNeeded();
        const Size fitting = cell->operatorLabel()->sizeThatFits({ 200, 40 });
        EXPECT_EQ(cell->operatorLabel()->frame().size, fitting);
        EXPECT_DOUBLE_EQ(cell->operatorLabel()->center().x, 100);
        // In a cell 40 high the middle is 20, so the label's centre lies at 17 on a phone and at
        // 15 on a pad.
        EXPECT_DOUBLE_EQ(cell->operatorLabel()->center().y, 20 - test.raise);
        // Not capped by the offered size.
        const Size small = cell->operatorLabel()->sizeThatFits({ 5, 5 });
        // The 4 is a padding of 2 on each side. An offer of 5 x 5 does not limit the result,
        // unlike in the error cell.
        EXPECT_EQ(
            cell->sizeThatFits({ 5, 5 }), (Size { std::ceil(small.width + 4), std::ceil(small.height + 4) }));
    }
}

TEST_F(FractionCellsTest, ReusedCellsShowNothingAndAlwaysLayOutTheirPadding)
{
    auto error = FractionErrorCell::create(Kind::resultError());
    error->setEquationItem(std::make_shared<FractionError>("bad"));
    auto operandCell = FractionOperandCell::create(Kind::fractionOperand());
    operandCell->setEquationItem(std::make_shared<FractionOperand>(cellOperand(1, 2, 3)));
    auto operatorCell
        = FractionOperatorCell::create(Kind::fractionOperator(FractionOperator(FractionOperatorInput::add)));
    operatorCell->setEquationItem(std::make_shared<FractionOperator>(FractionOperatorInput::add));

    std::vector<FractionEquationCell*> cells { error.get(), operandCell.get(), operatorCell.get() };
    for (auto* cell : cells) {
        // Puts the cell into a state that differs from a fresh one, so that prepareForReuse has
        // something to undo.
        cell->setIsSelected(true);
        cell->setIsHighlighted(true);
        cell->setIndex(3);
        cell->prepareForReuse();
        EXPECT_EQ(cell->equationItem(), nullptr);
        EXPECT_FALSE(cell->isSelected());
        EXPECT_FALSE(cell->isHighlighted());
        EXPECT_EQ(cell->index(), std::nullopt);

        cell->setFrame({ 0, 0, 50, 50 });
        // Settles the layout first, so that the flag checked below can only come from setPadding.
        cell->layoutIfNeeded();
        cell->setPadding(cell->padding());
        EXPECT_TRUE(cell->needsLayout()) << "an equal padding asks for a layout pass too";
    }
    // Checked against nullopt, as reuse must remove the text and not merely set an empty one.
    EXPECT_EQ(error->label()->text(), std::nullopt);
    EXPECT_EQ(texts(*operandCell->fractionView()), (std::vector<std::string> { "", "", "", "" }));
    EXPECT_EQ(operatorCell->operatorLabel()->text(), std::nullopt);
}
