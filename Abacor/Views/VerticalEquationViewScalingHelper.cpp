/*
 * Expands a grid of three base sizes by seven text-size categories into nested maps at
 * construction, looked up by base size, then category.
 */
#include "Abacor/Views/VerticalEquationViewScalingHelper.h"

#include <array>

namespace Abacor {

std::optional<VerticalEquationBaseFontSize> VerticalEquationBaseFontSize::fromRaw(double rawValue)
{
    for (const auto& size : { pt30, pt36, pt44 }) {
        // Exact comparison: 36 gives pt36, while 36.5 or NaN matches nothing and falls through to
        // none.
        if (size.rawValue() == rawValue)
            return size;
    }
    return std::nullopt;
}

VerticalEquationViewScalingHelper::VerticalEquationViewScalingHelper()
{
    using Category = UIKit::ContentSizeCategory;
    // The order here must match the columns of the rows below: index 3, large, gives 36 in the
    // pt36 row.
    const std::array<Category, 7> categories { Category::extraSmall(), Category::small(), Category::medium(),
        Category::large(), Category::extraLarge(), Category::extraExtraLarge(),
        Category::extraExtraExtraLarge() };
    struct Row {
        VerticalEquationBaseFontSize base;
        std::array<double, 7> sizes;
    };
    const Row rows[] = {
        { VerticalEquationBaseFontSize::pt30, { 24, 26, 28, 30, 33, 36, 40 } },
        { VerticalEquationBaseFontSize::pt36, { 29, 31, 34, 36, 39, 43, 48 } },
        { VerticalEquationBaseFontSize::pt44, { 35, 38, 41, 44, 48, 53, 58 } },
    };
    for (const auto& row : rows) {
        // Indexing inserts an empty inner map, which the loop then fills in place.
        CategorySizes& sizes = m_fontScaleMatrix[row.base];
        for (std::size_t column = 0; column < categories.size(); ++column)
            sizes.emplace(categories[column], row.sizes[column]);
    }
}

} // namespace Abacor
