#pragma once

#include <compare>
#include <optional>
#include <string>
#include <utility>

namespace UIKit {

// The user's preferred text size, as the platform's content size category: a value with a text raw
// value, so categories this build does not know (a newer system's) pass through as themselves.
// Known categories are ordered from smallest to largest; `unspecified` and unknown ones are below all.
class ContentSizeCategory {
public:
    explicit ContentSizeCategory(std::string rawValue)
        : m_rawValue(std::move(rawValue))
    { }

    static ContentSizeCategory unspecified()
    {
        return ContentSizeCategory("_UICTContentSizeCategoryUnspecified");
    }
    static ContentSizeCategory extraSmall() { return ContentSizeCategory("UICTContentSizeCategoryXS"); }
    static ContentSizeCategory small() { return ContentSizeCategory("UICTContentSizeCategoryS"); }
    static ContentSizeCategory medium() { return ContentSizeCategory("UICTContentSizeCategoryM"); }
    static ContentSizeCategory large() { return ContentSizeCategory("UICTContentSizeCategoryL"); }
    static ContentSizeCategory extraLarge() { return ContentSizeCategory("UICTContentSizeCategoryXL"); }
    static ContentSizeCategory extraExtraLarge() { return ContentSizeCategory("UICTContentSizeCategoryXXL"); }
    static ContentSizeCategory extraExtraExtraLarge()
    {
        return ContentSizeCategory("UICTContentSizeCategoryXXXL");
    }
    static ContentSizeCategory accessibilityMedium()
    {
        return ContentSizeCategory("UICTContentSizeCategoryAccessibilityM");
    }
    static ContentSizeCategory accessibilityLarge()
    {
        return ContentSizeCategory("UICTContentSizeCategoryAccessibilityL");
    }
    static ContentSizeCategory accessibilityExtraLarge()
    {
        return ContentSizeCategory("UICTContentSizeCategoryAccessibilityXL");
    }
    static ContentSizeCategory accessibilityExtraExtraLarge()
    {
        return ContentSizeCategory("UICTContentSizeCategoryAccessibilityXXL");
    }
    static ContentSizeCategory accessibilityExtraExtraExtraLarge()
    {
        return ContentSizeCategory("UICTContentSizeCategoryAccessibilityXXXL");
    }

    const std::string& rawValue() const { return m_rawValue; }
    // The five accessibility sizes.
    bool isAccessibilityCategory() const;
    // 0 (extraSmall) ... 11 (accessibilityExtraExtraExtraLarge); none for unspecified and unknown ones.
    std::optional<int> sizeIndex() const;
    // How many categories have a size: every table by sizeIndex has this many entries.
    static constexpr int sizeCount = 12;

    bool operator==(const ContentSizeCategory& other) const { return m_rawValue == other.m_rawValue; }
    // By size (the platform's comparison of categories); equal for two categories without a size.
    std::weak_ordering operator<=>(const ContentSizeCategory& other) const;

private:
    std::string m_rawValue;
};

} // namespace UIKit
