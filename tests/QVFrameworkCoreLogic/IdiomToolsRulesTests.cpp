/*
 * Checks the device and split-view rules as plain functions: sizes, idiom and orientation come in
 * as arguments, and the system call, the message sink and the live orientation come in as
 * callables. No screen, window or application has to be set up, so most of the tests are tables of
 * inputs and expected results run through one loop. The callables also record what the rules did,
 * such as which messages were reported and how often the orientation was asked for. The last tests
 * cover the order of the diagonals and the debug texts.
 */
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/utsname.h>
#include <vector>

using namespace QVFrameworkCoreLogic;
using D = IdiomToolsScreenDiagonal;
using M = IdiomToolsSplitViewMode;
using UIKit::UserInterfaceIdiom;

namespace {

// One row of the diagonal table. An empty message means that the rule must report nothing, not
// merely that the text is of no interest.
struct DiagonalCase { // NOLINT(clang-analyzer-optin.performance.Padding): columns in reading order
    UserInterfaceIdiom idiom;
    double width;
    double height;
    D expected;
    std::optional<std::string> message;
};

TEST(IdiomToolsRules, ScreenDiagonalLooksUpBothOrientationsAndReportsUnknownSizes)
{
    // A known size must match exactly: 320.5x480 misses the 320x480 entry by half a point and is
    // reported. An unknown size still gets an answer, which depends on the idiom and the size: on
    // a phone 300x470 gives inch3_5 but 300x500 gives inch6_7, and on a pad 700x1000 gives inch8_3
    // but 900x1200 gives inch12_9. The message puts the shorter side first, so 500x300 and 300x500
    // produce the same text. Idioms other than phone and pad get inch4_7 for whatever size,
    // without a message.
    const DiagonalCase cases[] = {
        { UserInterfaceIdiom::phone, 320, 480, D::inch3_5, std::nullopt },
        { UserInterfaceIdiom::phone, 480, 320, D::inch3_5, std::nullopt },
        { UserInterfaceIdiom::phone, 320, 568, D::inch4_0, std::nullopt },
        { UserInterfaceIdiom::phone, 667, 375, D::inch4_7, std::nullopt },
        { UserInterfaceIdiom::phone, 375, 812, D::inch5_4, std::nullopt },
        { UserInterfaceIdiom::phone, 414, 736, D::inch5_5, std::nullopt },
        { UserInterfaceIdiom::phone, 390, 844, D::inch6_1, std::nullopt },
        { UserInterfaceIdiom::phone, 393, 852, D::inch6_1, std::nullopt },
        { UserInterfaceIdiom::phone, 402, 874, D::inch6_3, std::nullopt },
        { UserInterfaceIdiom::phone, 414, 896, D::inch6_5, std::nullopt },
        { UserInterfaceIdiom::phone, 430, 932, D::inch6_7, std::nullopt },
        { UserInterfaceIdiom::phone, 926, 428, D::inch6_7, std::nullopt },
        { UserInterfaceIdiom::phone, 440, 956, D::inch6_9, std::nullopt },
        { UserInterfaceIdiom::phone, 300, 470, D::inch3_5, "Unsupported Screen Diagonal (300.0x470.0)" },
        { UserInterfaceIdiom::phone, 300, 500, D::inch6_7, "Unsupported Screen Diagonal (300.0x500.0)" },
        { UserInterfaceIdiom::phone, 500, 300, D::inch6_7, "Unsupported Screen Diagonal (300.0x500.0)" },
        { UserInterfaceIdiom::phone, 320.5, 480, D::inch6_7, "Unsupported Screen Diagonal (320.5x480.0)" },
        { UserInterfaceIdiom::pad, 744, 1133, D::inch8_3, std::nullopt },
        { UserInterfaceIdiom::pad, 1024, 768, D::inch9_7, std::nullopt },
        { UserInterfaceIdiom::pad, 810, 1080, D::inch10_2, std::nullopt },
        { UserInterfaceIdiom::pad, 834, 1112, D::inch10_5, std::nullopt },
        { UserInterfaceIdiom::pad, 820, 1180, D::inch10_9, std::nullopt },
        { UserInterfaceIdiom::pad, 834, 1194, D::inch11_0, std::nullopt },
        { UserInterfaceIdiom::pad, 1366, 1024, D::inch12_9, std::nullopt },
        { UserInterfaceIdiom::pad, 700, 1000, D::inch8_3, "Unsupported Screen Diagonal (700.0x1000.0)" },
        { UserInterfaceIdiom::pad, 900, 1200, D::inch12_9, "Unsupported Screen Diagonal (900.0x1200.0)" },
        // A pad never reads the phone table, nor a phone the pad table.
        { UserInterfaceIdiom::pad, 390, 844, D::inch8_3, "Unsupported Screen Diagonal (390.0x844.0)" },
        { UserInterfaceIdiom::phone, 1024, 1366, D::inch6_7, "Unsupported Screen Diagonal (1024.0x1366.0)" },
        { UserInterfaceIdiom::tv, 1920, 1080, D::inch4_7, std::nullopt },
        { UserInterfaceIdiom::tv, 300, 500, D::inch4_7, std::nullopt },
        { UserInterfaceIdiom::mac, 744, 1133, D::inch4_7, std::nullopt },
        { UserInterfaceIdiom::unspecified, 320, 480, D::inch4_7, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " idiom "
            + std::to_string(static_cast<int>(c.idiom)));
        std::vector<std::string> messages;
        auto diagonal = IdiomToolsRules::screenDiagonal({ 0, 0, c.width, c.height }, c.idiom,
            [&](const std::string& message) { messages.push_back(message); });
        EXPECT_EQ(diagonal, c.expected);
        // Comparing the whole vector also checks that the message was reported once and not
        // repeated.
        if (c.message)
            EXPECT_EQ(messages, std::vector<std::string> { *c.message });
        else
            EXPECT_TRUE(messages.empty());
    }
}

TEST(IdiomToolsRules, DoublesAreWrittenAsTheLanguageWritesThem)
{
    // The rows sit on both sides of the switch to exponent form: 0.0001 and 1e16 are still written
    // out, while 0.00001 and 1e17 are not. Whole numbers keep a trailing ".0", which the diagonal
    // messages rely on, and negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {
        { 300, "300.0" },
        { 320.5, "320.5" },
        { 0, "0.0" },
        { -0.0, "-0.0" },
        { -12, "-12.0" },
        { 0.1, "0.1" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
        { 1e16, "10000000000000000.0" },
        { 1e17, "1e+17" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
        { std::numeric_limits<double>::quiet_NaN(), "nan" },
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IdiomToolsRules::doubleDescription(value), text);
    }
}

// Stand-ins for the system call, with the machine field as the cases need it.
int unameArm(struct utsname* system)
{
    std::strcpy(system->machine, "iPhone15,2");
    return 0;
}

int unameWithGaps(struct utsname* system)
{
    // Bytes after a zero byte are still taken: every zero byte is skipped, none ends the walk.
    std::memcpy(system->machine,
        "iPad\0"
        "13,1",
        9);
    return 0;
}

int unameFailing(struct utsname*)
{
    // Leaves the buffer untouched as well as failing; the caller must then get an empty
    // identifier.
    return -1;
}

TEST(IdiomToolsRules, MachineIdentifierSkipsZeroBytesOfTheMachineField)
{
    EXPECT_EQ(IdiomToolsRules::machineIdentifier(&unameArm), "iPhone15,2");
    EXPECT_EQ(IdiomToolsRules::machineIdentifier(&unameWithGaps), "iPad13,1");
    EXPECT_EQ(IdiomToolsRules::machineIdentifier(&unameFailing), "");

    struct utsname system { };
    // Asserted rather than expected, since the comparison below means nothing if the call did not
    // fill the structure.
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(IdiomToolsRules::machineIdentifier(&::uname), system.machine);
}

// One row of the split-view table. The orientation appears twice: liveLandscape is what the
// callback answers, isLandscape is what the caller passes, and the two may disagree.
struct SplitCase { // NOLINT(clang-analyzer-optin.performance.Padding): columns in reading order
    const char* name;
    bool isPad;
    bool hasWindow;
    double windowWidth;
    double screenWidth;
    bool liveLandscape;
    bool isLandscape;
    M expected;
};

TEST(IdiomToolsRules, SplitViewModeFollowsTheWidthRatioAndTheLiveOrientation)
{
    // The live orientation sets the upper limit of one third, 0.4 in landscape and 0.45 in
    // portrait, and the limit itself no longer counts as one third. Above it, the caller's flag
    // decides whether half is possible: in landscape, ratios below 0.6 are half and the rest two
    // thirds, while portrait goes straight to two thirds. So 546/1366 = 0.3997 is one third and
    // 560/1366 = 0.41 is half. With live portrait and a landscape flag, 0.42 is one third and 0.5
    // is half.
    const SplitCase cases[] = {
        { "phone", false, true, 546, 1366, true, true, M::full },
        { "no window", true, false, 546, 1366, true, true, M::full },
        { "zero width", true, true, 0, 1366, true, true, M::full },
        { "negative width", true, true, -10, 1366, true, true, M::full },
        { "zero-width screen", true, true, 500, 0, true, true, M::full },
        { "landscape 546", true, true, 546, 1366, true, true, M::oneThird },
        { "landscape 560", true, true, 560, 1366, true, true, M::half },
        { "landscape 1000", true, true, 1000, 1366, true, true, M::twoThird },
        { "landscape 1366", true, true, 1366, 1366, true, true, M::full },
        { "landscape wider than the screen", true, true, 1400, 1366, true, true, M::full },
        { "exactly 0.4 in landscape", true, true, 400, 1000, true, true, M::half },
        { "exactly 0.6 in landscape", true, true, 600, 1000, true, true, M::twoThird },
        { "portrait 450", true, true, 450, 1024, false, false, M::oneThird },
        { "portrait 500", true, true, 500, 1024, false, false, M::twoThird },
        { "portrait 1000", true, true, 1000, 1024, false, false, M::twoThird },
        { "exactly 0.45 in portrait", true, true, 450, 1000, false, false, M::twoThird },
        { "live portrait, caller landscape, 0.5", true, true, 500, 1000, false, true, M::half },
        { "live portrait, caller landscape, 0.42", true, true, 420, 1000, false, true, M::oneThird },
        { "live landscape, caller portrait, 0.5", true, true, 500, 1000, true, false, M::twoThird },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int orientationReads = 0;
        auto mode = IdiomToolsRules::splitViewMode(
            c.isPad, c.hasWindow, c.windowWidth, c.screenWidth,
            [&] {
                ++orientationReads;
                return c.liveLandscape;
            },
            c.isLandscape);
        EXPECT_EQ(mode, c.expected);
        // Zero reads are right for the rows that end in full early; a second read could see a
        // different orientation halfway through the decision.
        EXPECT_LE(orientationReads, 1);
    }
}

TEST(IdiomToolsRules, TheOrientationIsReadOnlyForAPartialWindow)
{
    int reads = 0;
    auto orientation = [&] {
        ++reads;
        return true;
    };
    // Three separate ways to reach full without the callback: not a pad, a window without width,
    // and a window as wide as the screen.
    EXPECT_EQ(IdiomToolsRules::splitViewMode(false, true, 500, 1000, orientation, true), M::full);
    EXPECT_EQ(IdiomToolsRules::splitViewMode(true, true, 0, 1000, orientation, true), M::full);
    EXPECT_EQ(IdiomToolsRules::splitViewMode(true, true, 1000, 1000, orientation, true), M::full);
    EXPECT_EQ(reads, 0);
}

TEST(IdiomToolsScreenDiagonal, Ordering)
{
    EXPECT_GT(D::inch6_1, D::inch5_5);
    EXPECT_GT(D::inch11_0, D::inch10_9);
    // Equal values tell <= apart from a strict comparison.
    EXPECT_LE(D::inch3_5, D::inch3_5);
}

TEST(IdiomToolsSplitViewMode, DebugDescriptions)
{
    EXPECT_EQ(debugDescription(M::full), "Fullscreen");
    EXPECT_EQ(debugDescription(M::oneThird), "One third splitscreen");
    EXPECT_EQ(debugDescription(M::half), "Half splitscreen");
    EXPECT_EQ(debugDescription(M::twoThird), "Two third splitscreen");
}

} // namespace
