/*
 * Turns a design size and the user's text size category into a point size by picking a table row
 * by the base size and a column by the category.
 */
#include "QVFrameworkCoreUI/Text/DynamicFontSizeScalingHelper.h"

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using UIKit::ContentSizeCategory;

namespace {

// Rows in the order of allCases(); columns extraSmall ... extraExtraExtraLarge.
constexpr std::array<std::array<Float, 7>, 7> s_table { {
    { 19, 21, 22, 24, 26, 29, 32 }, // pt24
    { 29, 31, 34, 36, 39, 43, 48 }, // pt36
    { 35, 38, 41, 44, 48, 53, 58 }, // pt44
    { 36, 39, 42, 45, 49, 54, 60 }, // pt45
    { 43, 47, 50, 54, 59, 65, 68 }, // pt54
    { 48, 52, 56, 60, 66, 72, 72 }, // pt60
    { 54, 59, 63, 68, 74, 82, 90 }, // pt68
} };
// Counted from 0: extraSmall, small, medium, large. This column repeats the base sizes, so it
// serves as the default.
constexpr int s_largeColumn = 3;
constexpr int s_columns = 7;

} // namespace

const std::array<BaseFontSize, 7>& BaseFontSize::allCases()
{
    static constexpr std::array<BaseFontSize, 7> cases { pt24, pt36, pt44, pt45, pt54, pt60, pt68 };
    return cases;
}

std::optional<BaseFontSize> BaseFontSize::fromRaw(Float rawValue)
{
    for (const BaseFontSize& size : allCases()) {
        if (size.rawValue() == rawValue)
            return size;
    }
    return std::nullopt;
}

Float DynamicFontSizeScalingHelper::getScaledFontSize(
    const BaseFontSize& base, const ContentSizeCategory& category)
{
    int column = s_largeColumn;
    // Tested first, so accessibility sizes take the last column: pt36 gives 48. A missing or too
    // large index keeps column 3: pt36 gives 36.
    if (category.isAccessibilityCategory()) {
        column = s_columns - 1;
    } else if (auto index = category.sizeIndex(); index && *index < s_columns) {
        column = *index;
    }
    const auto& cases = BaseFontSize::allCases();
    // The position in allCases() is the table row, so a change to either order must be made in
    // both.
    for (std::size_t row = 0; row < cases.size(); ++row) {
        if (cases[row] == base)
            return s_table[row][static_cast<std::size_t>(column)];
    }
    return base.rawValue(); // cannot happen: every case has a row
}

} // namespace QVFrameworkCoreUI
