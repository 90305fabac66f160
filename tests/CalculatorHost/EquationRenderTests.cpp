/*
 * Types key lines into a StandardSession, renders the equation to a PNG and checks it from two
 * sides: its pixels, read back and sorted into text ink and cursor ink, and the frames of the
 * laid-out views. The fixture holds one engine that the session and the direct equationPicture
 * calls share, so what a line typed is what a later layout shows. A line has to be performed
 * before the render or layout that depends on it. The out and err streams gather over a whole
 * test, so a search in them also sees the text of earlier lines.
 */
#include "Abacor/Services/AbacorServicesCoordinator.h"
#include "Abacor/Views/EquationViewBase.h"
#include "Abacor/Views/EquationViewCell.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Where the ink of a rendered equation is: black text and the tint-coloured cursor, by pixel column.
struct Ink {
    // Size in pixels. Both stay 0 when the file cannot be read as an image.
    std::size_t width = 0;
    std::size_t height = 0;
    // The lists are ascending and hold a column or row once, so front() and back() are the
    // outermost ink. Both calls need a list that is not empty.
    std::vector<std::size_t> textColumns;
    std::vector<std::size_t> textRows;
    std::vector<std::size_t> cursorColumns;
    // The largest number of cursor pixels found in one column, in pixels and not points.
    std::size_t cursorHeight = 0;
};

// Decodes the picture and scans it twice, by columns and then by rows, so that both kinds of list
// come out in ascending order without sorting.
Ink inkOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(stream), {} };
    auto image = UIKit::imageWithData(bytes, 1);
    Ink ink;
    // With no bitmap the empty Ink goes back, and the size and emptiness checks of a test fail
    // instead of the scan reading through null.
    if (!image || !image->cgImage())
        return ink;
    const auto& bitmap = *image->cgImage();
    ink.width = bitmap.width;
    ink.height = bitmap.height;
    for (std::size_t x = 0; x < bitmap.width; ++x) {
        bool text = false;
        std::size_t cursor = 0;
        for (std::size_t y = 0; y < bitmap.height; ++y) {
            // Four bytes a pixel, row after row: in a picture 750 wide, column 10 of row 2 starts
            // at (2 * 750 + 10) * 4 = 6040.
            const std::uint8_t* pixel = &bitmap.pixels[(y * bitmap.width + x) * 4];
            // All three channels must be dark, so the pale, smoothed edge of a glyph does not
            // count as ink.
            if (pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80)
                text = true;
            // Strong blue with little red. White fails on red and black fails on blue, and no
            // pixel can be both text and cursor, since text needs blue below 80.
            if (pixel[2] > 150 && pixel[0] < 100)
                ++cursor;
        }
        if (text)
            ink.textColumns.push_back(x);
        if (cursor) {
            ink.cursorColumns.push_back(x);
            ink.cursorHeight = std::max(ink.cursorHeight, cursor);
        }
    }
    for (std::size_t y = 0; y < bitmap.height; ++y) {
        for (std::size_t x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* pixel = &bitmap.pixels[(y * bitmap.width + x) * 4];
            if (pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80) {
                // One dark pixel is enough for the row; the break keeps it from being listed
                // again.
                ink.textRows.push_back(y);
                break;
            }
        }
    }
    return ink;
}

// The raw file, so two renders can be compared byte for byte without decoding them.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(stream), {} };
}

// The result is in points, in the coordinates of the outermost view, and can be compared with that
// view's bounds.
CoreGraphics::Rect inPicture(const UIKit::View& view, const CalculatorHost::EquationPicture& picture)
{
    return view.convertRectTo(view.bounds(), picture.picture.get());
}

bool inside(const CoreGraphics::Rect& outer, const CoreGraphics::Rect& inner)
{
    // Converting between views adds and subtracts fractions; the slack keeps a rounding error from
    // failing a rectangle that just touches the edge.
    constexpr double slack = 1e-9;
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack
        && inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// Width and scale keep their defaults; only the height and the layout change.
CalculatorHost::RenderSize verticalSize()
{
    CalculatorHost::RenderSize size;
    size.height = CalculatorHost::RenderSize::verticalHeight;
    size.vertical = true;
    return size;
}

class EquationRenderTest : public testing::Test {
protected:
    // A render sets the screen's scale to its own: the test puts back the one it found.
    Testing::Restoring<double> m_screenScale
        = Testing::Restoring<double>::keeping([] { return UIKit::Screen::main()->scale(); },
            [](double scale) { UIKit::Screen::main()->setScale(scale); });
    EquationRenderTest()
    {
        // As the host does at start-up (a second call keeps the first registration).
        Abacor::AbacorServicesCoordinator::create()->registerServices();
    }

    // Types the line, then draws to one fixed file name, so a test must read a picture before it
    // renders the next.
    std::filesystem::path render(const std::string& line, const CalculatorHost::RenderSize& size = {})
    {
        // EXPECT and not ASSERT here: a fatal assertion returns without a value, which a function
        // returning a path cannot do.
        EXPECT_TRUE(session.perform(line));
        auto file = folder.path() / "equation.png";
        // Without the removal, a render that fails would leave the former picture for inkOf to
        // measure.
        std::filesystem::remove(file);
        EXPECT_TRUE(session.render(file, size));
        return file;
    }

    EngineTesting::EngineEnvironment m_environment;
    Testing::TemporaryDirectory folder;
    std::ostringstream out;
    std::ostringstream err;
    std::shared_ptr<Abacor::QVAbacor> engine = Abacor::QVAbacor::create();
    // Declared last because it is built from the engine and the streams above; it is also
    // destroyed first, while they still exist.
    CalculatorHost::StandardSession session { engine, std::nullopt, out, err };
};

} // namespace

// The = closes the equation: 12 + 3 × 4 = 24. No cursor ink may be left after it.
TEST_F(EquationRenderTest, AClosedEquationSitsFlushRightWithoutACursor)
{
    auto file = render("12+3x4=");
    EXPECT_NE(out.str().find("equation: 12+3×4=24\n"), std::string::npos);
    EXPECT_NE(out.str().find("rendered " + file.string() + " (750x240 pixels)\n"), std::string::npos)
        << out.str();
    Ink ink = inkOf(file);
    ASSERT_EQ(ink.width, 750u);
    ASSERT_EQ(ink.height, 240u);
    ASSERT_FALSE(ink.textColumns.empty());
    // The last column is 749, so the ink has to end in the last 16 columns, which leaves some room
    // for the margin.
    EXPECT_GE(ink.textColumns.back(), 750u - 16) << "the last glyph ends at the right edge";
    EXPECT_GT(ink.textColumns.front(), 0u);
    EXPECT_TRUE(ink.cursorColumns.empty());
}

TEST_F(EquationRenderTest, AnOpenEquationInEditModeShowsTheCursorAtTheEditingIndex)
{
    // One step left from the end puts the cursor between the × and the 6. The printed cursor line
    // confirms that before pixels are measured.
    auto file = render("12+345x6 left");
    ASSERT_NE(out.str().find("cursor: 12+345×|6\n"), std::string::npos) << out.str();
    Ink ink = inkOf(file);
    ASSERT_FALSE(ink.cursorColumns.empty());
    EXPECT_LE(ink.cursorColumns.size(), 6u) << "2 points wide";
    // 0.8 * 240 = 192 pixels, so 188 to 196 pass.
    EXPECT_NEAR(static_cast<double>(ink.cursorHeight), 0.8 * 240, 4);
    // Before the cursor the equation, after it only the "6" (58 points: about 37 points wide).
    std::size_t cursor = ink.cursorColumns.front();
    // These count inked columns, not characters: seven characters stand before the cursor and one
    // after it.
    std::size_t before = 0;
    std::size_t after = 0;
    for (auto column : ink.textColumns)
        (column < cursor ? before : after) += 1;
    EXPECT_GT(before, after * 4);
    EXPECT_GT(after, 40u);
    EXPECT_LT(ink.textColumns.back() - cursor, 90u);

    // Out of edit mode the cursor stands after the last item.
    file = render("done");
    ink = inkOf(file);
    ASSERT_FALSE(ink.cursorColumns.empty());
    EXPECT_GE(ink.cursorColumns.front(), ink.textColumns.back() - 4);
}

// The size is in points: the 600 pixel rows checked below are verticalHeight at 2 pixels a point.
TEST_F(EquationRenderTest, TheVerticalViewWrapsALongEquationIntoRowsStackedAtTheBottomRight)
{
    CalculatorHost::RenderSize size;
    size.height = CalculatorHost::RenderSize::verticalHeight;
    size.vertical = true;
    auto file = render("123456+789x45.5-9876/12+3456789x2", size);
    Ink ink = inkOf(file);
    ASSERT_EQ(ink.height, 600u);
    ASSERT_FALSE(ink.textRows.empty());
    // Bands of text rows with blank pixel rows between them: one band per row of cells.
    std::size_t bands = 1;
    // A gap in the row numbers starts a new band: rows 400, 401, 402, 450 make two.
    for (std::size_t index = 1; index < ink.textRows.size(); ++index)
        bands += ink.textRows[index] > ink.textRows[index - 1] + 1;
    // The number depends on the length of the keys and on the default width; changing either can
    // change it.
    EXPECT_EQ(bands, 3u);
    EXPECT_GE(ink.textRows.back(), 600u - 30) << "the last row at the bottom";
    EXPECT_GT(ink.textRows.front(), 250u) << "the upper part stays empty";
    EXPECT_GE(ink.textColumns.back(), 750u - 16) << "right-aligned";
    ASSERT_FALSE(ink.cursorColumns.empty());
    EXPECT_GE(ink.cursorColumns.front(), 750u - 6) << "after the last item";
}

TEST_F(EquationRenderTest, AnUnwritableFileIsReportedAndTheSessionGoesOn)
{
    // The folder "missing" is not created, so the file cannot be opened. Performed as part of a
    // line, the failure is only reported and perform still returns true; the direct render call
    // below returns false.
    EXPECT_TRUE(session.perform("1+2 render " + (folder.path() / "missing" / "x.png").string()));
    EXPECT_NE(err.str().find("abacor: cannot write the image"), std::string::npos) << err.str();
    EXPECT_FALSE(session.render(folder.path() / "missing" / "x.png"));
    EXPECT_TRUE(session.perform("render"));
    EXPECT_NE(err.str().find("render needs a file name"), std::string::npos);
}

TEST_F(EquationRenderTest, TheEditingCursorIsInsideThePictureAtTheEndAndMidWayInBothViews)
{
    struct Case {
        const char* keys;
        bool vertical;
        bool atTheEnd;
    };
    // One session runs through the cases, so each line begins by leaving edit mode and clearing
    // the equation of the case before.
    const Case cases[] = {
        { "done ac 12+3 edit", false, true },
        { "done ac 12+3 edit", true, true },
        { "done ac 12+345x6 edit left", false, false },
        { "done ac 12+345x6 edit left", true, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.keys) + (test.vertical ? " vertical" : " one line"));
        auto file = render(test.keys, test.vertical ? verticalSize() : CalculatorHost::RenderSize {});
        Ink ink = inkOf(file);
        ASSERT_FALSE(ink.cursorColumns.empty());
        ASSERT_FALSE(ink.textColumns.empty());
        // 2 points at 2 pixels a point, all of it in the picture.
        EXPECT_GE(ink.cursorColumns.size(), 4u);
        EXPECT_LT(ink.cursorColumns.back(), ink.width - 1) << "clear of the right edge";
        if (test.atTheEnd)
            EXPECT_GE(ink.cursorColumns.front(), ink.textColumns.back() - 2) << "after the last character";
        else
            EXPECT_LT(ink.cursorColumns.back(), ink.textColumns.back() - 20) << "before the 6";
    }
}

TEST_F(EquationRenderTest, EditingALongEquationScrollsTheEditedItemIntoView)
{
    // The cursor starts at the end, and this many steps bring it in front of 666,666, in the
    // middle of the equation. The assertion on the printed cursor pins that place, on which the
    // geometry checks below rest.
    std::string lefts;
    for (int count = 0; count < 38; ++count)
        lefts += " left";
    ASSERT_TRUE(
        session.perform("ac 111111+222222+333333+444444+555555+666666x777777+888888+999999 edit" + lefts));
    ASSERT_NE(out.str().find("cursor: 111,111+222,222+333,333+444,444+555,555+|666,666"), std::string::npos)
        << out.str();
    for (bool vertical : { false, true }) {
        SCOPED_TRACE(vertical ? "vertical" : "one line");
        // Only the flag changes here. The height stays at its default, so the vertical view has
        // less room than verticalSize() gives and cannot show the whole equation by being tall.
        CalculatorHost::RenderSize size;
        size.vertical = vertical;
        // The references taken below point into this picture, so it has to stay in scope while
        // they are used.
        auto picture = CalculatorHost::equationPicture(*engine, size);
        const auto& view = *picture.equationView;
        // The index is optional and is dereferenced on the next line, hence the fatal assertion.
        ASSERT_TRUE(view.selectedIndex());
        auto& cell = dynamic_cast<UIKit::View&>(*view.cell(view.selectedIndex()->itemIndex()));
        const CoreGraphics::Rect bounds = picture.picture->bounds();
        const CoreGraphics::Rect item = inPicture(cell, picture);
        const CoreGraphics::Rect cursor = inPicture(*view.cursorView(), picture);
        EXPECT_TRUE(inside(bounds, item)) << "the edited item";
        EXPECT_TRUE(inside(bounds, cursor)) << "and the cursor in it";
        EXPECT_FALSE(view.cursorView()->isHidden());
    }
}

TEST_F(EquationRenderTest, ANumberTooWideShrinksThenEndsInAnEllipsisAtTheRightEdge)
{
    struct Case {
        double width;
        bool cutShort;
    };
    // At 100 points the number is still too wide at its smallest size and is cut; at 250 points
    // shrinking alone is enough.
    for (const Case test : { Case { 100, true }, Case { 250, false } }) {
        SCOPED_TRACE(test.width);
        CalculatorHost::RenderSize size;
        size.width = test.width;
        auto file = render("ac 0-1234567890123456x2=", size);
        // The value is -(1234567890123456 * 2) = -2,469,135,780,246,912; the search leaves off the
        // last group.
        ASSERT_NE(out.str().find("display: -2,469,135,780,246"), std::string::npos) << out.str();
        auto picture = CalculatorHost::equationPicture(*engine, size);
        const auto& cells = picture.equationView->visibleCells();
        ASSERT_FALSE(cells.empty());
        // The result is the last cell of the closed equation.
        const auto& result = *cells.back()->label();
        const double scale = result.fontScaleToFitBounds();
        EXPECT_LT(scale, 1) << "shrunk";
        // Shrinking stops at the smallest factor, so being equal to it tells the cut case from the
        // one that fits at a larger size.
        EXPECT_EQ(scale == result.minimumScaleFactor(), test.cutShort) << "to the smallest size";
        EXPECT_TRUE(inside(picture.picture->bounds(), inPicture(result, picture))) << "wholly in the picture";

        Ink ink = inkOf(file);
        ASSERT_FALSE(ink.textColumns.empty());
        EXPECT_GE(ink.textColumns.back(), ink.width - 4) << "ends at the right edge";
    }
}

TEST_F(EquationRenderTest, AHeightBelowOneLineIsRefusedAndOneLineIsDrawnWhole)
{
    for (bool vertical : { false, true }) {
        SCOPED_TRACE(vertical ? "vertical" : "one line");
        CalculatorHost::RenderSize size;
        size.vertical = vertical;
        size.height = 30;
        auto problem = CalculatorHost::renderSizeProblem(size);
        ASSERT_TRUE(problem);
        // rfind with position 0 matches at the start only, so the message must begin with this
        // text; the limit after the bracket is left open.
        EXPECT_EQ(problem->rfind("--height 30 is below one line of the equation (", 0), 0u) << *problem;

        // The least height allowed draws the line whole: no ink on the picture's top or bottom row.
        for (size.height = 30; CalculatorHost::renderSizeProblem(size); ++size.height) { }
        EXPECT_FALSE(CalculatorHost::renderSizeProblem(size));
        // The loop above ran on size.height itself, so the render uses the first height that was
        // accepted. The bracket in the line is a tall glyph, which makes cutting at the top or
        // bottom show.
        Ink ink = inkOf(render("ac 12+(3", size));
        ASSERT_FALSE(ink.textRows.empty());
        EXPECT_GT(ink.textRows.front(), 0u);
        EXPECT_LT(ink.textRows.back(), ink.height - 1);
    }
    EXPECT_FALSE(CalculatorHost::renderSizeProblem({}));
    EXPECT_FALSE(CalculatorHost::renderSizeProblem(verticalSize()));
}

// The fake clock is in place before anything is laid out, so the time a blink could depend on
// moves only when the test moves it.
TEST_F(EquationRenderTest, ARenderIsAStillOfTheModelWhateverMomentItIsDrawn)
{
    // The cursor blinks; however much time passes between laying the picture out and drawing it,
    // the picture is the same, the cursor fully shown.
    Testing::FakeClock clock;
    ASSERT_TRUE(session.perform("ac 12+345x6 edit left"));
    std::vector<std::vector<std::uint8_t>> pictures;
    for (double seconds : { 0.0, 0.65, 1.0, 2.3 }) {
        SCOPED_TRACE(seconds);
        auto file = folder.path() / "still.png";
        ASSERT_TRUE(
            CalculatorHost::renderViewToPNG(file, {}, out, err, [&]() -> std::shared_ptr<UIKit::View> {
                auto picture = CalculatorHost::equationPicture(*engine, {});
                // Advanced inside the builder: after the layout and before renderViewToPNG draws
                // the view that is returned.
                clock.advanceSeconds(seconds);
                return picture.picture;
            }));
        pictures.push_back(bytesOf(file));
        // The first pass compares the picture with itself and sets the reference; the three later
        // ones do the real comparison.
        EXPECT_TRUE(pictures.back() == pictures.front()) << "the same bytes";
    }
    auto image = UIKit::imageWithData(pictures.front(), 1);
    ASSERT_TRUE(image);
    // Copied by value, so the colour outlives the temporary picture it is read from.
    auto tint = CalculatorHost::equationPicture(*engine, {}).equationView->tintColor()->cgColor();
    Ink ink = inkOf(folder.path() / "still.png");
    ASSERT_FALSE(ink.cursorColumns.empty());
    const auto& bitmap = *image->cgImage();
    // Row 120 is the middle of 240. A cursor about 192 rows high covers it wherever it stands in
    // the picture. One column in from its left side avoids a softened edge.
    const std::uint8_t* pixel = &bitmap.pixels[(120 * bitmap.width + ink.cursorColumns.front() + 1) * 4];
    EXPECT_NEAR(pixel[0], tint.red * 255, 1) << "the cursor fully shown";
    EXPECT_NEAR(pixel[1], tint.green * 255, 1);
    EXPECT_NEAR(pixel[2], tint.blue * 255, 1);
}
