/*
 * Checks how attributed text splits into runs, when two attribute values count as equal, and what
 * the stock fonts report. Text is built by appending pieces to one string, whose run list is then
 * read back by position. Equality goes through isEqual, which the first test uses on whole
 * attribute sets and the second on single values.
 */
#include "Platform/UIKit/Text/AttributedString.h"

#include <gtest/gtest.h>

using namespace UIKit;

TEST(AttributedString, AppendsRunsAndMergesEqualNeighbours)
{
    Attributes red { { AttributedStringKey::foregroundColor(), Color::create(1, 0, 0, 1) } };
    Attributes alsoRed { { AttributedStringKey::foregroundColor(), Color::create(1, 0, 0, 1) } };
    Attributes link { { AttributedStringKey::link(), std::string("https://example.com") } };

    // Positions count characters: "ab" and "cd" share one run at 0 of length 4, because their
    // colours are equal though separate objects, and "e" gets its own run at 4.
    AttributedString text("ab", red);
    text.append(AttributedString("cd", alsoRed));
    // An empty piece must leave no run of length 0 behind, or the count below would be 3.
    text.append(AttributedString("", link));
    text.append(AttributedString("e", link));
    EXPECT_EQ(text.string(), "abcde");
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].length, 4u);
    EXPECT_EQ(text.runs()[1].location, 4u);
    EXPECT_TRUE(isEqual(text.attributes(3), red));
    EXPECT_TRUE(isEqual(text.attributes(4), link));
    // One past the last character gives an empty set instead of failing.
    EXPECT_TRUE(text.attributes(5).empty());
}

TEST(AttributedString, ComparesAttributeValuesByWhatTheyDescribe)
{
    auto style = [](TextAlignment alignment) {
        auto made = MutableParagraphStyle::create();
        made->setAlignment(alignment);
        // Each call makes a new style, so equality below cannot come from sharing a pointer.
        return AttributeValue(std::shared_ptr<ParagraphStyle>(made));
    };
    EXPECT_TRUE(isEqual(style(TextAlignment::center), style(TextAlignment::center)));
    EXPECT_FALSE(isEqual(style(TextAlignment::center), style(TextAlignment::left)));
    EXPECT_TRUE(isEqual(AttributeValue(Font::systemFont(12)), AttributeValue(Font::systemFont(12))));
    EXPECT_FALSE(isEqual(AttributeValue(Font::systemFont(12)), AttributeValue(Font::boldSystemFont(12))));
    EXPECT_FALSE(isEqual(AttributeValue(Color::create(0, 0, 0, 1)), AttributeValue(std::string("x"))));
    auto dynamic = Color::createDynamic([](const TraitCollection&) { return Color::create(0, 0, 0, 1); });
    EXPECT_TRUE(isEqual(AttributeValue(dynamic), AttributeValue(dynamic)));
    // The provider would give just this black, yet a dynamic colour never equals a fixed one here.
    EXPECT_FALSE(isEqual(AttributeValue(dynamic), AttributeValue(Color::create(0, 0, 0, 1))));
}

TEST(Font, PreferredFontsHaveThePlatformsDefaultSizes)
{
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::body)->pointSize(), 17);
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::headline)->weight(), Font::Weight::semibold);
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::caption2)->pointSize(), 11);
    EXPECT_EQ(Font::boldSystemFont(20)->fontName(), "System-Bold");
}
