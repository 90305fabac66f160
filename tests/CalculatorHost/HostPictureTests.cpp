// The pictures the host draws, as a user gets them: the built host run with its input and --render,
// the PNG it wrote read back, and where its ink is measured by rows and columns.
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A picture's dark pixels (text, bars; the background is white).
struct PictureInk {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<bool> dark;

    bool at(std::size_t x, std::size_t y) const { return dark[y * width + x]; }
    bool columnHasInk(std::size_t x, std::size_t top, std::size_t bottom) const
    {
        for (std::size_t y = top; y < bottom; ++y)
            if (at(x, y))
                return true;
        return false;
    }
    bool rowHasInk(std::size_t y, std::size_t left, std::size_t right) const
    {
        for (std::size_t x = left; x < right; ++x)
            if (at(x, y))
                return true;
        return false;
    }
    // The columns with ink between the rows, left to right.
    std::vector<std::size_t> columns(std::size_t top, std::size_t bottom) const
    {
        std::vector<std::size_t> found;
        for (std::size_t x = 0; x < width; ++x)
            if (columnHasInk(x, top, bottom))
                found.push_back(x);
        return found;
    }
    // The first and last row with ink in the rectangle; none when it has none.
    std::optional<std::pair<std::size_t, std::size_t>> rowSpan(
        std::size_t left, std::size_t right, std::size_t top, std::size_t bottom) const
    {
        std::optional<std::pair<std::size_t, std::size_t>> span;
        for (std::size_t y = top; y < bottom; ++y)
            if (rowHasInk(y, left, right))
                span = { span ? span->first : y, y };
        return span;
    }
};

std::optional<PictureInk> pictureInkOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(stream), {} };
    auto image = UIKit::imageWithData(bytes, 1);
    if (!image || !image->cgImage())
        return std::nullopt;
    const auto& bitmap = *image->cgImage();
    PictureInk ink { bitmap.width, bitmap.height, std::vector<bool>(bitmap.width * bitmap.height) };
    for (std::size_t index = 0; index < ink.dark.size(); ++index) {
        const std::uint8_t* pixel = &bitmap.pixels[index * 4];
        ink.dark[index] = pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128;
    }
    return ink;
}

class HostPictureTest : public testing::Test {
protected:
    // The host run with `arguments` after its own, `input` on its standard input; the picture it
    // drew into `name`.
    std::optional<PictureInk> render(
        std::vector<std::string> arguments, const std::string& input, const std::string& name)
    {
        const auto picture = m_folder.path() / name;
        const auto inputFile = m_folder.path() / "input";
        std::ofstream(inputFile) << input;
        std::vector<std::string> all { ORVANE_HOST_PROGRAM, "--state-dir",
            (m_folder.path() / "state").string(), "--render", picture.string() };
        all.insert(all.end(), arguments.begin(), arguments.end());
        const int status = run(all, inputFile);
        EXPECT_EQ(status, 0) << name;
        return pictureInkOf(picture);
    }

private:
    int run(std::vector<std::string> arguments, const std::filesystem::path& input)
    {
        // Under LeakSanitizer fontconfig's one configuration shows as leaked at the host's exit, as
        // the test binaries know (Platform/Testing/TestMain.cpp).
        const auto suppressions = m_folder.path() / "leaks.supp";
        std::ofstream(suppressions) << "leak:libfontconfig.so\n";
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            std::string_view text(*variable);
            if (!text.starts_with("LSAN_OPTIONS=") && !text.starts_with("ORVANE_LOCALE="))
                environment.emplace_back(text);
        }
        std::string leaks = "LSAN_OPTIONS=suppressions=" + suppressions.string();
        if (const char* options = std::getenv("LSAN_OPTIONS"))
            leaks.append(":").append(options);
        environment.push_back(leaks);
        environment.emplace_back("ORVANE_LOCALE=en_US");
        auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list(texts.size() + 1, nullptr);
            std::transform(
                texts.begin(), texts.end(), list.begin(), [](std::string& text) { return text.data(); });
            return list;
        };
        auto argv = pointers(arguments);
        auto envp = pointers(environment);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        const auto output = (m_folder.path() / "output").string();
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Testing::TemporaryDirectory m_folder;
};

// The parts of a solved fraction's result, measured in the picture's lower half: the result stands
// flush right, its fraction part last, under a bar as wide as that part.
struct FractionResultInk {
    double barRows = 0; // the bar's thickness
    double gap = 0; // between the whole part and the fraction part
    double fractionHeight = 0; // numerator, bar and denominator
    double wholeHeight = 0; // the whole part's digits
};

std::optional<FractionResultInk> fractionResultInk(const PictureInk& ink)
{
    const std::size_t top = ink.height / 2;
    const auto columns = ink.columns(top, ink.height);
    if (columns.empty())
        return std::nullopt;
    const std::size_t right = columns.back();
    // The bar: the row whose ink reaches furthest to the left from the right end in one run.
    std::size_t barLeft = right;
    std::size_t barRow = top;
    for (std::size_t y = top; y < ink.height; ++y) {
        if (!ink.at(right, y))
            continue;
        std::size_t x = right;
        while (x > 0 && ink.at(x - 1, y))
            --x;
        if (x < barLeft) {
            barLeft = x;
            barRow = y;
        }
    }
    FractionResultInk parts;
    for (std::size_t y = barRow; y < ink.height && ink.at(barLeft, y) && ink.at(right, y); ++y)
        ++parts.barRows;
    for (std::size_t y = barRow; y-- > top && ink.at(barLeft, y) && ink.at(right, y);)
        ++parts.barRows;
    const auto fraction = ink.rowSpan(barLeft, right + 1, top, ink.height);
    auto lastWhole
        = std::find_if(columns.rbegin(), columns.rend(), [&](std::size_t x) { return x + 1 < barLeft; });
    if (!fraction || lastWhole == columns.rend())
        return std::nullopt;
    const auto whole = ink.rowSpan(columns.front(), *lastWhole + 1, top, ink.height);
    parts.gap = static_cast<double>(barLeft - *lastWhole);
    parts.fractionHeight = static_cast<double>(fraction->second - fraction->first + 1);
    parts.wholeHeight = static_cast<double>(whole->second - whole->first + 1);
    return parts;
}

TEST_F(HostPictureTest, AShrunkFractionKeepsItsProportions)
{
    auto full = render({ "--fraction" }, "ac 1_2/3 + 0 =\n", "full.png");
    auto shrunk
        = render({ "--fraction" }, "ac 12345678901234567890123456789012345678 + 2/3 =\n", "shrunk.png");
    ASSERT_TRUE(full && shrunk);
    auto atFullSize = fractionResultInk(*full);
    auto small = fractionResultInk(*shrunk);
    ASSERT_TRUE(atFullSize && small);
    ASSERT_LT(small->wholeHeight, atFullSize->wholeHeight * 0.6) << "the 38-digit result is drawn smaller";
    // Measured against the whole part's digits, as at full size: the numerator and denominator
    // stay close to the bar, the bar as thin and the gap before it as narrow.
    auto share = [](const FractionResultInk& parts, double value) { return value / parts.wholeHeight; };
    EXPECT_NEAR(share(*small, small->fractionHeight), share(*atFullSize, atFullSize->fractionHeight),
        0.25 * share(*atFullSize, atFullSize->fractionHeight));
    EXPECT_LE(share(*small, small->gap), 1.25 * share(*atFullSize, atFullSize->gap));
    EXPECT_LE(share(*small, small->barRows), 1.5 * share(*atFullSize, atFullSize->barRows));
    EXPECT_GE(small->barRows, 1);
}

TEST_F(HostPictureTest, TheRowAboveAResultShrinksToFitAndShowsWhereItIsCut)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* input;
        bool cut;
    } cases[] = {
        { "a 38-digit operand, shrunk", {}, "ac 12345678901234567890123456789012345678 + 2/3 =\n", false },
        { "a view 40 points wide", { "--width", "40" }, "ac 1/2 + 1/2 =\n", true },
        { "29 terms", {},
            "ac 1/2 + 1/3 + 1/4 + 1/5 + 1/6 + 1/7 + 1/8 + 1/9 + 1/10 + 1/11 + 1/12 + 1/13 + 1/14 + 1/15 + "
            "1/16 + "
            "1/17 + 1/18 + 1/19 + 1/20 + 1/21 + 1/22 + 1/23 + 1/24 + 1/25 + 1/26 + 1/27 + 1/28 + 1/29 + 1/30 "
            "=\n",
            true },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        auto options = current.options;
        options.emplace_back("--fraction");
        auto ink = render(options, current.input, "upper.png");
        ASSERT_TRUE(ink);
        const std::size_t rowBottom = ink->height / 2;
        const auto columns = ink->columns(0, rowBottom);
        ASSERT_FALSE(columns.empty());
        // Nothing is drawn into the 10 points (20 pixels) the view keeps free at its left edge.
        EXPECT_GE(columns.front(), 18u);
        EXPECT_LT(columns.back(), ink->width);
        // The first mark on the left: "…" (dots of a pixel or two) where the row is cut, else a digit.
        std::size_t end = columns.front();
        while (end < ink->width && ink->columnHasInk(end, 0, rowBottom))
            ++end;
        const auto first = ink->rowSpan(columns.front(), end, 0, rowBottom);
        ASSERT_TRUE(first);
        const bool dot = end - columns.front() <= 3 && first->second - first->first < 3;
        EXPECT_EQ(dot, current.cut);
    }
}

TEST_F(HostPictureTest, AScientificNumberTooWideKeepsItsExponentAtTheRightEdge)
{
    // Two results that differ only in their exponents (e35 and e34), in a view too narrow for
    // either at the smallest size: the ends of the pictures differ, where the exponents are.
    auto e35 = render(
        { "--keys", "ac 1234567890123 x 9876543210123 x 10000000000 =", "--width", "200" }, "", "e35.png");
    auto e34 = render(
        { "--keys", "ac 1234567890123 x 9876543210123 x 1000000000 =", "--width", "200" }, "", "e34.png");
    ASSERT_TRUE(e35 && e34);
    ASSERT_EQ(e35->width, e34->width);
    const auto columns = e35->columns(0, e35->height);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.back(), e35->width - 12) << "the number ends at the right edge";
    auto differs = [&](std::size_t left, std::size_t right) {
        for (std::size_t x = left; x < right; ++x)
            for (std::size_t y = 0; y < e35->height; ++y)
                if (e35->at(x, y) != e34->at(x, y))
                    return true;
        return false;
    };
    const std::size_t width = e35->width;
    EXPECT_TRUE(differs(width - width / 8, width)) << "the exponents are drawn";
    EXPECT_FALSE(differs(0, width / 2)) << "the mantissas' heads are the same";
    // A negative one keeps its sign: its first mark is the minus, a short bar.
    auto negative = render(
        { "--keys", "ac 1 / 7 / 100000000000 / 1000000000000 neg =", "--width", "120" }, "", "negative.png");
    ASSERT_TRUE(negative);
    const auto marks = negative->columns(0, negative->height);
    ASSERT_FALSE(marks.empty());
    std::size_t end = marks.front();
    while (end < negative->width && negative->columnHasInk(end, 0, negative->height))
        ++end;
    const auto sign = negative->rowSpan(marks.front(), end, 0, negative->height);
    ASSERT_TRUE(sign);
    const std::size_t signHeight = sign->second - sign->first + 1;
    EXPECT_LE(signHeight, 4u);
    EXPECT_GE(end - marks.front(), 2 * signHeight);
}

} // namespace
