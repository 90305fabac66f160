/*
 * Types fraction equations into a FractionSession and checks how they are drawn. Some tests read
 * the rendered PNG back and look for the dark rows of the fraction bars; fractionEquationView lays
 * out the same controller's state once more to give the frames, labels and cell kinds. Views
 * measure in points and the PNG in pixels, so a frame is multiplied by the scale before the two
 * are compared. The state carries over from line to line within a test, and a view shows what the
 * controller held when it was built, so each step needs a new view after its line.
 */
#include "Abacor/Views/FractionEquationCells.h"
#include "CalculatorHost/FractionEquationRender.h"
#include "CalculatorHost/FractionSession.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

using namespace Abacor;
using CoreGraphics::Rect;

namespace {

// A decoded picture, four bytes a pixel, row after row. Default values, with both sizes 0, stand
// for a file that could not be decoded.
struct Pixels {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> rgba;

    // The position is not checked: x must be below width and y below height. All three channels
    // have to be dark, so pale glyph edges do not count.
    bool dark(std::size_t x, std::size_t y) const
    {
        const std::uint8_t* pixel = &rgba[(y * width + x) * 4];
        return pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80;
    }
    // The share of dark pixels of a row between two columns.
    double darkShare(std::size_t y, std::size_t from, std::size_t to) const
    {
        // The end column is not included, and it must be greater than the start, or the division
        // below has no sensible result. With 7 dark pixels in columns 10 to 19 the share is 7 / 10
        // = 0.7.
        std::size_t count = 0;
        for (std::size_t x = from; x < to; ++x)
            count += dark(x, y) ? 1 : 0;
        return static_cast<double>(count) / static_cast<double>(to - from);
    }
};

// Returns an empty Pixels for an unreadable file, so the size or row checks of the test fail
// instead of a null image being read.
Pixels pixelsOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(stream), {} };
    auto image = UIKit::imageWithData(bytes, 1);
    if (!image || !image->cgImage())
        return {};
    // The values follow the order of the fields. The pixel bytes are copied, so the result does
    // not depend on the image.
    return { image->cgImage()->width, image->cgImage()->height, image->cgImage()->pixels };
}

class FractionEquationRenderTest : public testing::Test {
protected:
    // A render sets the screen's scale to its own: the test puts back the one it found.
    Testing::Restoring<double> m_screenScale
        = Testing::Restoring<double>::keeping([] { return UIKit::Screen::main()->scale(); },
            [](double scale) { UIKit::Screen::main()->setScale(scale); });
    EngineTesting::EngineEnvironment m_environment;
    Testing::TemporaryDirectory folder;
    std::ostringstream out;
    std::ostringstream err;
    // Declared after the streams it writes to, so it is destroyed before them.
    CalculatorHost::FractionSession session { std::nullopt, nullptr, out, err };
};

} // namespace

// Renders through the session, then asks a second, equal layout where the bars should be and looks
// for them at those places in the PNG.
TEST_F(FractionEquationRenderTest, TheBarsOfOneAndTwoThirdsPlusThreeQuartersAreDarkRowsWhereTheViewPutsThem)
{
    ASSERT_TRUE(session.perform("1_2/3 + 3/4"));
    auto file = folder.path() / "fraction.png";
    ASSERT_TRUE(session.perform("render " + file.string()));
    EXPECT_NE(out.str().find("rendered " + file.string() + " (750x240 pixels)\n"), std::string::npos)
        << out.str();
    Pixels png = pixelsOf(file);
    ASSERT_EQ(png.width, 750u);
    ASSERT_EQ(png.height, 240u);

    // The same view, laid out as the render lays it out: operand, operator, operand on one line.
    CalculatorHost::RenderSize size;
    // Default size, as in the render above, so the frames of this view apply to the PNG. A
    // different size or mode here would move the bars away from the drawn ones.
    auto view
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, size);
    ASSERT_EQ(view->visibleCells().size(), 3u);
    std::vector<Rect> bars;
    // The items alternate: cells 0 and 2 are the operands, cell 1 is the plus.
    for (std::int64_t index : { 0, 2 }) {
        auto& cell = dynamic_cast<FractionOperandCell&>(*view->cell(index));
        const auto& bar = cell.fractionView()->dividerBar();
        ASSERT_FALSE(bar->isHidden());
        // A bar's own frame is relative to the view around it; converted to the equation view,
        // both bars share one origin and can be compared with each other and with the picture.
        bars.push_back(bar->convertRectTo(bar->bounds(), view.get()));
    }
    EXPECT_EQ(bars[0].minY(), bars[1].minY()) << "one line";
    EXPECT_EQ(bars[0].height(), 2);
    EXPECT_LT(bars[0].maxX(), bars[1].minX()) << "the second operand is to the right of the first";
    // The line's cells end at the bottom padding: the bars sit in the lower half, above it.
    EXPECT_GT(bars[0].minY(), size.height / 2);
    EXPECT_LT(bars[0].maxY(), size.height - 8);

    for (const Rect& bar : bars) {
        SCOPED_TRACE(bar.minX());
        // Rounded inwards and then one pixel further, so a partly covered column at either end
        // does not lower the share. A left edge at 100.3 points is 200.6 pixels, which gives 201
        // and then 202.
        const auto from = static_cast<std::size_t>(std::ceil(bar.minX() * size.scale)) + 1;
        const auto to = static_cast<std::size_t>(std::floor(bar.maxX() * size.scale)) - 1;
        // Two points at 2 pixels a point are four rows: a bar at 80 points covers rows 160 to 163,
        // and bottom, 164, is the first row below it.
        const auto top = static_cast<std::size_t>(bar.minY() * size.scale);
        const auto bottom = static_cast<std::size_t>(bar.maxY() * size.scale);
        // darkShare divides by the distance between the two, so a bar too narrow to measure has to
        // stop the test here.
        ASSERT_LT(from, to);
        for (std::size_t y = top; y < bottom; ++y)
            EXPECT_GT(png.darkShare(y, from, to), 0.95) << "bar row " << y;
        // A point above and below it the digits leave gaps: no row there is a bar.
        EXPECT_LT(png.darkShare(top - 2, from, to), 0.7);
        // The second row below the bar, as top - 2 is the second above it; the row between may
        // hold a softened edge.
        EXPECT_LT(png.darkShare(bottom + 1, from, to), 0.7);
    }
    // Nothing else on the picture is a bar: the only rows dark across a fraction are the bars'.
    std::size_t barRows = 0;
    // Each comparison adds 1 or 0. Only the columns of the second fraction are looked at, over the
    // full height of the picture.
    for (std::size_t y = 0; y < png.height; ++y)
        barRows += png.darkShare(y, static_cast<std::size_t>(bars[1].minX() * 2) + 1,
                       static_cast<std::size_t>(bars[1].maxX() * 2) - 1)
            > 0.95;
    EXPECT_EQ(barRows, static_cast<std::size_t>(bars[1].height() * size.scale));
}

// 1 2/3 + 3/4 is 20/12 + 9/12 = 29/12, or 2 5/12. The five cells are operand, plus, operand,
// equals sign and result, in this order.
TEST_F(FractionEquationRenderTest, ASolvedEquationShowsItsItemsAboveTheResultInTheChosenMode)
{
    ASSERT_TRUE(session.perform("1_2/3 + 3/4 ="));
    CalculatorHost::RenderSize size;
    auto view
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, size);
    // A solved equation uses two rows; the single line is for an equation still open.
    ASSERT_FALSE(view->configuration().singleLine);
    ASSERT_EQ(view->visibleCells().size(), 5u);
    auto& result = dynamic_cast<FractionOperandCell&>(*view->cell(4));
    EXPECT_TRUE(result.kind().is<FractionEquationCellKind::ResultValueCase>());
    EXPECT_EQ(result.fractionView()->integerLabel()->text(), "2");
    EXPECT_EQ(result.fractionView()->numeratorLabel()->text(), "5");
    EXPECT_EQ(result.fractionView()->denominatorLabel()->text(), "12");
    auto& sign = dynamic_cast<FractionOperatorCell&>(*view->cell(3));
    EXPECT_EQ(sign.operatorLabel()->text(), "=");
    EXPECT_EQ(dynamic_cast<FractionOperatorCell&>(*view->cell(1)).operatorLabel()->text(), "+");
    const Rect items = dynamic_cast<UIKit::View&>(*view->cell(0)).frame();
    const Rect shown = result.frame();
    EXPECT_DOUBLE_EQ(items.maxY(), shown.minY()) << "the items stand right above the result";
    // The upper row is half as high as the result's row.
    EXPECT_DOUBLE_EQ(items.height() * 2, shown.height());

    // The mode is given to the view only, so the same solved equation can be shown again as 29/12
    // without solving it anew.
    auto improper = CalculatorHost::fractionEquationView(
        session.controller(), FractionResultMode::improper, false, size);
    auto& value = dynamic_cast<FractionOperandCell&>(*improper->cell(4));
    // value_or treats a label without a text and one with an empty text alike: either way no whole
    // part is shown.
    EXPECT_EQ(value.fractionView()->integerLabel()->text().value_or(""), "");
    EXPECT_EQ(value.fractionView()->numeratorLabel()->text(), "29");
}

TEST_F(FractionEquationRenderTest, FindingsMarkTheirItemsOnlyRightAfterTheRefusedSolve)
{
    // The second operand has a bar but no denominator, so the solve is refused.
    ASSERT_TRUE(session.perform("1/2 + 3/ ="));
    ASSERT_NE(out.str().find("not solved"), std::string::npos);
    // The true asks for the findings to be marked. The mark belongs to index 2, the unfinished
    // "3/".
    auto marked
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, true, {});
    ASSERT_EQ(marked->visibleAccessoryViews().size(), 1u);
    EXPECT_EQ(marked->visibleAccessoryViews().front()->index(), 2);
    // The same refused equation without that request: the findings alone put no mark on it.
    auto unmarked
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, {});
    EXPECT_TRUE(unmarked->visibleAccessoryViews().empty());

    // A trailing operator leaves an empty slot; editing an item shades it and hides the cursor.
    ASSERT_TRUE(session.perform("ac 12 x"));
    // Three cells from two typed items: the 12, the operator and the empty slot that waits for its
    // operand.
    auto open
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, {});
    ASSERT_EQ(open->visibleCells().size(), 3u);
    EXPECT_TRUE(open->cell(2)->kind().is<FractionEquationCellKind::PlaceholderCase>());
    // A background colour means that the cursor is shown; null is the hidden state checked further
    // down.
    EXPECT_NE(open->cursorView()->backgroundColor(), nullptr);
    ASSERT_TRUE(session.perform("5 at 0"));
    // A view built before the last line would still show the old selection, so a new one is
    // needed.
    auto editing
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, {});
    EXPECT_TRUE(editing->cell(0)->isSelected());
    EXPECT_FALSE(editing->cell(2)->isSelected());
    EXPECT_EQ(editing->cursorView()->backgroundColor(), nullptr);
    // An empty index compares unequal to 0, so a missing selection fails the check without being
    // dereferenced.
    EXPECT_EQ(editing->selectedIndex(), FractionEquationComposerIndex(0));

    // The missing name is reported on err and perform still returns true; the direct render into a
    // folder that does not exist returns false.
    EXPECT_TRUE(session.perform("render"));
    EXPECT_NE(err.str().find("render needs a file name"), std::string::npos);
    EXPECT_FALSE(session.render(folder.path() / "missing" / "x.png"));
    EXPECT_NE(err.str().find("abacor: cannot write the image"), std::string::npos);
}

namespace {

// The frame of a view in the fraction view's coordinates.
Rect inView(const UIKit::View& view, const FractionEquationView& in)
{
    // Starts from bounds, not frame: bounds is in the view's own coordinates, which is where this
    // conversion begins.
    return view.convertRectTo(view.bounds(), &in);
}

} // namespace

// Solves one equation after another in the same session. The first case sets the height of the
// result row, and the later ones must match it whether the result is a fraction, a whole number, a
// decimal or an error.
TEST_F(FractionEquationRenderTest, TheUpperRowLooksTheSameAboveAnyResultAndNothingIsCut)
{
    struct Case {
        const char* keys;
        const char* result;
        FractionResultMode mode = FractionResultMode::mixed;
    };
    // Dividing by 0/1 is dividing by zero, which gives the error case. The rational mode changes
    // the view only; the text printed for that case is still the mixed 3/4.
    const Case cases[] = {
        { "ac 1/2 + 1/3 =", "5/6" },
        { "ac 1/2 + 1/2 =", "1" },
        { "ac 1/2 - 1/2 =", "0" },
        { "ac 1/2 + 1/4 =", "3/4", FractionResultMode::rational }, // shown as a decimal
        { "ac 5 / 0/1 =", "Error" },
        { "ac 1_2/3 + 3/4 =", "2 5/12" },
    };
    const CalculatorHost::RenderSize size;
    // Both are empty until a case fills them, so the order of the cases decides which one is the
    // reference, not whether they must agree.
    std::optional<double> resultRow;
    std::optional<Rect> firstItem;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.keys);
        ASSERT_TRUE(session.perform(test.keys));
        // The line end is part of the search, so an expected "1" is not found in a longer result
        // that begins with 1.
        ASSERT_NE(out.str().find(std::string("result (mixed): ") + test.result + "\n"), std::string::npos)
            << out.str();
        auto view = CalculatorHost::fractionEquationView(session.controller(), test.mode, false, size);
        ASSERT_FALSE(view->configuration().singleLine);
        ASSERT_EQ(view->visibleCells().size(), 5u);
        // The result, or the "Error" in its place, full size on the lower row.
        auto& result = dynamic_cast<UIKit::View&>(*view->cell(4));
        const Rect shown = inView(result, *view);
        if (!resultRow)
            resultRow = shown.height();
        EXPECT_EQ(shown.height(), *resultRow) << "one result row for every result";
        // The pointer cast gives null for a cell that shows a value, so these checks run for the
        // error alone.
        if (auto* error = dynamic_cast<FractionErrorCell*>(&result)) {
            EXPECT_TRUE(error->kind().is<FractionEquationCellKind::ResultErrorCase>());
            EXPECT_EQ(error->label()->text(), "Error");
            // 120 * 0.3 = 36 points.
            EXPECT_EQ(error->label()->font()->pointSize(), std::round(size.height * 0.3)) << "full size";
        }
        // The index is signed for cell() but unsigned in the loop, hence the cast below.
        for (std::size_t index = 0; index < 5; ++index) {
            SCOPED_TRACE(index);
            auto& cell = dynamic_cast<UIKit::View&>(*view->cell(static_cast<std::int64_t>(index)));
            const Rect frame = inView(cell, *view);
            EXPECT_GE(frame.minY(), 0) << "inside the picture";
            EXPECT_LE(frame.maxY(), size.height);
            // Asks the cell what height it needs and compares that, rounded up, with what the
            // layout gave it; the tiny slack covers rounding in the frame.
            EXPECT_GE(cell.frame().height(), std::ceil(cell.sizeThatFits({ 355, 120 }).height) - 1e-9)
                << "as high as it needs";
            // Index 4 is the result itself; the four items before it must end where the result
            // begins, or higher.
            if (index < 4) {
                EXPECT_LE(frame.maxY(), shown.minY()) << "above the result";
            }
            // Cells clip what they hold: the parts of an operand stand inside it.
            if (auto* operand = dynamic_cast<FractionOperandCell*>(&cell))
                for (const auto& label :
                    { operand->fractionView()->numeratorLabel(), operand->fractionView()->integerLabel(),
                        operand->fractionView()->denominatorLabel() }) {
                    // Measured against the cell and not the picture, because the cell's own edge
                    // is where a label would be cut.
                    const Rect inCell = label->convertRectTo(label->bounds(), &cell);
                    EXPECT_GE(inCell.minY(), 0);
                    EXPECT_LE(inCell.maxY(), cell.bounds().height());
                }
        }
        // Items of the same widths (1/2 + 1/3 and 1/2 + 1/2) stand where they stood.
        if (std::string_view(test.keys).starts_with("ac 1/2 + ")) {
            // The first item is 1/2 in each of the three additions that reach this point,
            // including the one shown as a decimal. The comparison is exact, so any shift shows.
            const Rect item = inView(dynamic_cast<UIKit::View&>(*view->cell(0)), *view);
            if (!firstItem)
                firstItem = item;
            EXPECT_EQ(item, *firstItem);
        }
    }
}

TEST_F(FractionEquationRenderTest, ALongWholePartShrinksAndItsFractionKeepsItsBar)
{
    // Twenty digits do not fit at full size, so the whole part has to give way and leave the
    // fraction its room.
    ASSERT_TRUE(session.perform("ac 12345678901234567890_1/3"));
    auto file = folder.path() / "long.png";
    ASSERT_TRUE(session.render(file));
    const CalculatorHost::RenderSize size;
    auto view
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, size);
    auto& cell = dynamic_cast<FractionOperandCell&>(*view->cell(0));
    const auto& item = *cell.fractionView();
    // A factor below 1 means the label's text is scaled down to fit its bounds.
    EXPECT_LT(item.integerLabel()->fontScaleToFitBounds(), 1) << "drawn smaller";
    const Rect whole = inView(*item.integerLabel(), *view);
    const Rect bar = inView(*item.dividerBar(), *view);
    ASSERT_FALSE(item.dividerBar()->isHidden());
    EXPECT_GE(whole.minX(), 0) << "the whole part starts in the picture";
    EXPECT_LT(whole.maxX(), bar.minX());
    EXPECT_LE(bar.maxX(), size.width);
    // More than 4 points are more than 8 pixels. Rounding inwards below takes less than two pixels
    // off each end, so columns remain for darkShare to divide by.
    ASSERT_GT(bar.width(), 4);

    // The bar is drawn: dark rows across it.
    Pixels png = pixelsOf(file);
    const auto from = static_cast<std::size_t>(std::ceil(bar.minX() * size.scale)) + 1;
    const auto to = static_cast<std::size_t>(std::floor(bar.maxX() * size.scale)) - 1;
    std::size_t barRows = 0;
    // Runs over the full height, so a second bar anywhere across these columns would raise the
    // count above the expected four rows.
    for (std::size_t y = 0; y < png.height; ++y)
        barRows += png.darkShare(y, from, to) > 0.95;
    EXPECT_EQ(barRows, static_cast<std::size_t>(bar.height() * size.scale));
}

TEST_F(FractionEquationRenderTest, AHeightBelowTheTwoRowsIsRefused)
{
    CalculatorHost::RenderSize size;
    // An empty result means that the size is accepted.
    EXPECT_FALSE(CalculatorHost::fractionRenderSizeProblem(size));
    size.height = 60;
    auto problem = CalculatorHost::fractionRenderSizeProblem(size);
    ASSERT_TRUE(problem);
    // The message must start with this text; the limit after the bracket is not pinned.
    EXPECT_EQ(problem->rfind("--height 60 is below the two rows of a solved fraction equation (", 0), 0u)
        << *problem;
    // At the least height allowed a solved equation stands wholly in the picture.
    while (CalculatorHost::fractionRenderSizeProblem(size))
        ++size.height;
    // The loop ends at the first accepted height, at the latest at the default one, which was
    // accepted above. The solved equation, with its two rows, is then laid out at exactly that
    // height.
    ASSERT_TRUE(session.perform("ac 1_2/3 + 3/4 ="));
    auto view
        = CalculatorHost::fractionEquationView(session.controller(), FractionResultMode::mixed, false, size);
    // Goes through the result as well as the items, so neither row may stick out at the top or
    // bottom.
    for (const auto& cell : view->visibleCells()) {
        const Rect frame = inView(dynamic_cast<UIKit::View&>(*cell), *view);
        EXPECT_GE(frame.minY(), 0);
        EXPECT_LE(frame.maxY(), size.height);
    }
}
