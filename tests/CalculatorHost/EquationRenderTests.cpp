#include "Abacor/Services/AbacorServicesCoordinator.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/ImagePNG.h"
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
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::size_t> textColumns;
    std::vector<std::size_t> textRows;
    std::vector<std::size_t> cursorColumns;
    std::size_t cursorHeight = 0;
};

Ink inkOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(stream), {} };
    auto image = UIKit::imageWithData(bytes, 1);
    Ink ink;
    if (!image || !image->cgImage())
        return ink;
    const auto& bitmap = *image->cgImage();
    ink.width = bitmap.width;
    ink.height = bitmap.height;
    for (std::size_t x = 0; x < bitmap.width; ++x) {
        bool text = false;
        std::size_t cursor = 0;
        for (std::size_t y = 0; y < bitmap.height; ++y) {
            const std::uint8_t* pixel = &bitmap.pixels[(y * bitmap.width + x) * 4];
            if (pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80)
                text = true;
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
                ink.textRows.push_back(y);
                break;
            }
        }
    }
    return ink;
}

class EquationRenderTest : public testing::Test {
protected:
    EquationRenderTest()
    {
        // As the host does at start-up (a second call keeps the first registration).
        Abacor::AbacorServicesCoordinator::create()->registerServices();
    }

    std::filesystem::path render(const std::string& line, const CalculatorHost::RenderSize& size = {})
    {
        EXPECT_TRUE(session.perform(line));
        auto file = folder.path() / "equation.png";
        std::filesystem::remove(file);
        EXPECT_TRUE(session.render(file, size));
        return file;
    }

    EngineTesting::EngineEnvironment m_environment;
    Testing::TemporaryDirectory folder;
    std::ostringstream out;
    std::ostringstream err;
    CalculatorHost::StandardSession session { Abacor::QVAbacor::create(), std::nullopt, out, err };
};

} // namespace

TEST_F(EquationRenderTest, AClosedEquationSitsFlushRightWithoutACursor)
{
    auto file = render("12+3x4=");
    EXPECT_NE(out.str().find("equation: 12+3×4=24\n"), std::string::npos);
    EXPECT_NE(out.str().find("rendered " + file.string() + " (750x240 pixels)\n"), std::string::npos) << out.str();
    Ink ink = inkOf(file);
    ASSERT_EQ(ink.width, 750u);
    ASSERT_EQ(ink.height, 240u);
    ASSERT_FALSE(ink.textColumns.empty());
    EXPECT_GE(ink.textColumns.back(), 750u - 16) << "the last glyph ends at the right edge";
    EXPECT_GT(ink.textColumns.front(), 0u);
    EXPECT_TRUE(ink.cursorColumns.empty());
}

TEST_F(EquationRenderTest, AnOpenEquationInEditModeShowsTheCursorAtTheEditingIndex)
{
    auto file = render("12+345x6 left");
    ASSERT_NE(out.str().find("cursor: 12+345×|6\n"), std::string::npos) << out.str();
    Ink ink = inkOf(file);
    ASSERT_FALSE(ink.cursorColumns.empty());
    EXPECT_LE(ink.cursorColumns.size(), 6u) << "2 points wide";
    EXPECT_NEAR(static_cast<double>(ink.cursorHeight), 0.8 * 240, 4);
    // Before the cursor the equation, after it only the "6" (58 points: about 37 points wide).
    std::size_t cursor = ink.cursorColumns.front();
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
    for (std::size_t index = 1; index < ink.textRows.size(); ++index)
        bands += ink.textRows[index] > ink.textRows[index - 1] + 1;
    EXPECT_EQ(bands, 3u);
    EXPECT_GE(ink.textRows.back(), 600u - 30) << "the last row at the bottom";
    EXPECT_GT(ink.textRows.front(), 250u) << "the upper part stays empty";
    EXPECT_GE(ink.textColumns.back(), 750u - 16) << "right-aligned";
    ASSERT_FALSE(ink.cursorColumns.empty());
    EXPECT_GE(ink.cursorColumns.front(), 750u - 6) << "after the last item";
}

TEST_F(EquationRenderTest, AnUnwritableFileIsReportedAndTheSessionGoesOn)
{
    EXPECT_TRUE(session.perform("1+2 render " + (folder.path() / "missing" / "x.png").string()));
    EXPECT_NE(err.str().find("abacor: cannot write the image"), std::string::npos) << err.str();
    EXPECT_FALSE(session.render(folder.path() / "missing" / "x.png"));
    EXPECT_TRUE(session.perform("render"));
    EXPECT_NE(err.str().find("render needs a file name"), std::string::npos);
}
