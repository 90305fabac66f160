/*
 * Checks how font sizes follow the user's text size. The first group compares a fixed lookup
 * table, entry by entry, with sizes by base size and category, including categories the table has
 * no column for. The second group applies dynamic type to a label, combines text styles with
 * weights, and tests when a trait collection is capped. The label test changes the shared
 * application's text size and has to put it back.
 */
#include "Platform/UIKit/Application/Application.h"
#include "QVFrameworkCoreUI/Text/DynamicFontSizeScalingHelper.h"
#include "QVFrameworkCoreUI/Text/DynamicType.h"

#include <array>
#include <gtest/gtest.h>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace QVFrameworkCoreUI;
using UIKit::ContentSizeCategory;
using UIKit::Font;
using UIKit::TraitCollection;

TEST(DynamicFontSizeScalingHelper, TheWholeTableWithItsQuirks)
{
    // The order matters: each row below lists its sizes in this order, and later checks read index
    // 3 as large and index 6 as extraExtraExtraLarge.
    const std::array<ContentSizeCategory, 7> columns { ContentSizeCategory::extraSmall(),
        ContentSizeCategory::small(), ContentSizeCategory::medium(), ContentSizeCategory::large(),
        ContentSizeCategory::extraLarge(), ContentSizeCategory::extraExtraLarge(),
        ContentSizeCategory::extraExtraExtraLarge() };
    struct Row {
        BaseFontSize base;
        std::array<double, 7> sizes;
    };
    // The sizes are literal, not computed. For example, pt45 at extraLarge is the fifth entry, 49.
    const Row rows[] = {
        { BaseFontSize::pt24, { 19, 21, 22, 24, 26, 29, 32 } },
        { BaseFontSize::pt36, { 29, 31, 34, 36, 39, 43, 48 } },
        { BaseFontSize::pt44, { 35, 38, 41, 44, 48, 53, 58 } },
        { BaseFontSize::pt45, { 36, 39, 42, 45, 49, 54, 60 } },
        { BaseFontSize::pt54, { 43, 47, 50, 54, 59, 65, 68 } }, // one step of 3 at the top
        { BaseFontSize::pt60, { 48, 52, 56, 60, 66, 72, 72 } }, // 72 twice
        { BaseFontSize::pt68, { 54, 59, 63, 68, 74, 82, 90 } },
    };
    // One category without a setting and one with an unknown name; both must give the base size.
    const ContentSizeCategory outside[]
        = { ContentSizeCategory::unspecified(), ContentSizeCategory("UICTContentSizeCategoryNew") };
    const ContentSizeCategory accessibility[] = { ContentSizeCategory::accessibilityMedium(),
        ContentSizeCategory::accessibilityLarge(), ContentSizeCategory::accessibilityExtraLarge(),
        ContentSizeCategory::accessibilityExtraExtraLarge(),
        ContentSizeCategory::accessibilityExtraExtraExtraLarge() };
    // A base size added without a row here fails at once, where it would otherwise go untested.
    ASSERT_EQ(std::size(rows), BaseFontSize::allCases().size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.base.rawValue());
        for (std::size_t column = 0; column < columns.size(); ++column) {
            SCOPED_TRACE(columns[column].rawValue());
            EXPECT_EQ(DynamicFontSizeScalingHelper::getScaledFontSize(row.base, columns[column]),
                row.sizes[column]);
        }
        EXPECT_EQ(row.sizes[3], row.base.rawValue()) << "large is the base size";
        for (const auto& category : outside)
            EXPECT_EQ(
                DynamicFontSizeScalingHelper::getScaledFontSize(row.base, category), row.base.rawValue())
                << category.rawValue() << " falls back to large";
        for (const auto& category : accessibility)
            EXPECT_EQ(DynamicFontSizeScalingHelper::getScaledFontSize(row.base, category), row.sizes[6])
                << category.rawValue() << " counts as extraExtraExtraLarge";
    }
}

TEST(DynamicFontSizeScalingHelper, RawValuesAreExact)
{
    EXPECT_EQ(BaseFontSize::fromRaw(45), BaseFontSize::pt45);
    EXPECT_EQ(BaseFontSize::fromRaw(24), BaseFontSize::pt24);
    // No rounding to the nearest case: 44.5, and even 44.000000001, give nothing rather than pt44.
    EXPECT_EQ(BaseFontSize::fromRaw(40), std::nullopt);
    EXPECT_EQ(BaseFontSize::fromRaw(44.5), std::nullopt);
    EXPECT_EQ(BaseFontSize::fromRaw(44.000000001), std::nullopt);
    // The two iterators come from separate calls, so this relies on allCases() handing out the
    // same container each time. Seven elements left in the set means no two cases compare equal.
    std::unordered_set<BaseFontSize> set(BaseFontSize::allCases().begin(), BaseFontSize::allCases().end());
    EXPECT_EQ(set.size(), 7u);
}

TEST(DynamicFontSizeScalingHelper, LooksUpFromAnyThread)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, and the index is captured by value because the loop keeps
    // changing it. Each thread therefore writes its own element.
    std::vector<double> results(4);
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            results[i] = DynamicFontSizeScalingHelper::getScaledFontSize(
                BaseFontSize::pt60, ContentSizeCategory::extraExtraExtraLarge());
        });
    for (auto& thread : threads)
        thread.join();
    // The parentheses matter: they make four copies of 72, while braces would make a list of the
    // two numbers 4 and 72.
    EXPECT_EQ(results, (std::vector<double>(4, 72)));
}

TEST(DynamicType, AppliesToALabelWithItsUpperCategory)
{
    UIKit::Application::shared()->setPreferredContentSizeCategory(ContentSizeCategory::extraLarge());
    auto label = UIKit::Label::create();
    // With no limit given, the upper category is extraExtraExtraLarge. The application's
    // extraLarge lies below it, so the body font takes its full 19 points.
    applyDynamicType(*label, Font::TextStyle::body, Font::Weight::bold);
    EXPECT_TRUE(label->adjustsFontForContentSizeCategory());
    EXPECT_EQ(label->maximumContentSizeCategory(), ContentSizeCategory::extraExtraExtraLarge());
    EXPECT_EQ(label->font()->pointSize(), 19) << "the application's text size";
    EXPECT_EQ(label->font()->weight(), Font::Weight::bold);

    // The limit is now below the application's extraLarge, so the size is that of large, 17
    // instead of 19.
    applyDynamicType(*label, Font::TextStyle::body, Font::Weight::regular, ContentSizeCategory::large());
    EXPECT_EQ(label->maximumContentSizeCategory(), ContentSizeCategory::large());
    EXPECT_EQ(label->font()->pointSize(), 17) << "capped";
    // Undoes the extraLarge set above. The next test passes no traits and expects a body size of
    // 17, which extraLarge would turn into 19.
    UIKit::Application::shared()->reset();
}

TEST(DynamicType, PreferredFontCombinesStyleAndWeight)
{
    auto bodyBold = preferredFont(Font::TextStyle::body, Font::Weight::bold);
    EXPECT_EQ(bodyBold->pointSize(), 17);
    EXPECT_EQ(bodyBold->weight(), Font::Weight::bold);
    // The traits passed in decide the size. An accessibility category is not capped here, so the
    // headline grows to 28.
    auto headlineLight = preferredFont(Font::TextStyle::headline, Font::Weight::light,
        TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory::accessibilityMedium()));
    EXPECT_EQ(headlineLight->pointSize(), 28);
    EXPECT_EQ(headlineLight->weight(), Font::Weight::light) << "the added weight wins over the style's own";
}

TEST(DynamicType, CapsOnlyAccessibilitySizes)
{
    // Style and scale are set as well, so the comparisons show whether they survive the call.
    TraitCollection large { .userInterfaceStyle = UIKit::UserInterfaceStyle::dark,
        .displayScale = 3,
        .preferredContentSizeCategory = ContentSizeCategory::extraExtraExtraLarge() };
    EXPECT_EQ(cappedForDynamicType(large, ContentSizeCategory::large()), large)
        << "larger, but not accessibility";

    TraitCollection accessible = large;
    // The category is the one difference from the collection above, so it alone causes the other
    // outcome.
    accessible.preferredContentSizeCategory = ContentSizeCategory::accessibilityMedium();
    // The dark style and the scale of 3 are gone from the result, so a caller that needs them
    // cannot take them from the capped collection.
    EXPECT_EQ(cappedForDynamicType(accessible, ContentSizeCategory::large()),
        TraitCollection { .preferredContentSizeCategory = ContentSizeCategory::large() })
        << "a new collection with only the category";
}
