#include "Platform/UIKit/Views/ContentSizeCategory.h"

#include <array>
#include <string_view>

namespace UIKit {

namespace {
constexpr std::array<std::string_view, 12> s_sizes { "UICTContentSizeCategoryXS", "UICTContentSizeCategoryS",
    "UICTContentSizeCategoryM", "UICTContentSizeCategoryL", "UICTContentSizeCategoryXL",
    "UICTContentSizeCategoryXXL", "UICTContentSizeCategoryXXXL", "UICTContentSizeCategoryAccessibilityM",
    "UICTContentSizeCategoryAccessibilityL", "UICTContentSizeCategoryAccessibilityXL",
    "UICTContentSizeCategoryAccessibilityXXL", "UICTContentSizeCategoryAccessibilityXXXL" };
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

std::weak_ordering ContentSizeCategory::operator<=>(const ContentSizeCategory& other) const
{
    return sizeIndex().value_or(-1) <=> other.sizeIndex().value_or(-1);
}

} // namespace UIKit
