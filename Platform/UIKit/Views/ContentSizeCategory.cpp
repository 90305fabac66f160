/*
 * Ranks a category by finding its raw text in a table that runs from the smallest size to the
 * largest; the accessibility test and the ordering both rest on that position.
 */
#include "Platform/UIKit/Views/ContentSizeCategory.h"

#include <array>
#include <string_view>

namespace UIKit {

namespace {
constexpr auto s_sizes
    = std::to_array<std::string_view>({ "UICTContentSizeCategoryXS", "UICTContentSizeCategoryS",
        "UICTContentSizeCategoryM", "UICTContentSizeCategoryL", "UICTContentSizeCategoryXL",
        "UICTContentSizeCategoryXXL", "UICTContentSizeCategoryXXXL", "UICTContentSizeCategoryAccessibilityM",
        "UICTContentSizeCategoryAccessibilityL", "UICTContentSizeCategoryAccessibilityXL",
        "UICTContentSizeCategoryAccessibilityXXL", "UICTContentSizeCategoryAccessibilityXXXL" });
static_assert(s_sizes.size() == ContentSizeCategory::sizeCount, "a name for every size");
// Position of the first accessibility name in s_sizes, so it has to move with any entry added
// before it.
constexpr int s_firstAccessibilitySize = 7;
} // namespace

std::optional<int> ContentSizeCategory::sizeIndex() const
{
    for (std::size_t i = 0; i < s_sizes.size(); ++i) {
        if (s_sizes[i] == m_rawValue)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool ContentSizeCategory::isAccessibilityCategory() const
{
    auto index = sizeIndex();
    return index && *index >= s_firstAccessibilitySize;
}

// A category without a size ranks as -1, just below extraSmall at 0. Two different unknown texts
// are equivalent here yet unequal under operator==, hence a weak ordering.
std::weak_ordering ContentSizeCategory::operator<=>(const ContentSizeCategory& other) const
{
    return sizeIndex().value_or(-1) <=> other.sizeIndex().value_or(-1);
}

} // namespace UIKit
