/*
 * Checks how a set of optional text attributes becomes an attribute dictionary, and how text
 * pieces carrying such sets are joined. An unset field must leave no entry, because the
 * dictionaries are counted and compared as a whole. The append functions change the text they are
 * given and return it, so calls can be nested.
 */
#include "QVFrameworkCoreLogic/Extensions/StringAttributes.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using UIKit::AttributedStringKey;

TEST(StringAttributes, AttributesHoldOnlyThePresentFields)
{
    StringAttributes linkOnly;
    // The space shows that the link is kept as plain text: it comes out unescaped.
    linkOnly.linkUrl = "https://example.com/a b";
    auto attributes = linkOnly.attributesAsArray();
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(attributes.at(AttributedStringKey::link())), "https://example.com/a b");

    auto font = UIKit::Font::systemFont(14);
    auto color = UIKit::Color::create(1, 0, 0, 1);
    StringAttributes full(font, color, UIKit::TextAlignment::center);
    auto all = full.attributesAsArray();
    // Three entries, since linkUrl was never set.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::get<std::shared_ptr<UIKit::Font>>(all.at(AttributedStringKey::font())), font);
    EXPECT_EQ(std::get<std::shared_ptr<UIKit::Color>>(all.at(AttributedStringKey::foregroundColor())), color);
    auto style
        = std::get<std::shared_ptr<UIKit::ParagraphStyle>>(all.at(AttributedStringKey::paragraphStyle()));
    EXPECT_EQ(style->alignment(), UIKit::TextAlignment::center);
    EXPECT_TRUE(StringAttributes().attributesAsArray().empty());
}

TEST(StringAttributes, TextStyleGivesThePreferredOrTheBoldSystemFont)
{
    StringAttributes regular(UIKit::Font::TextStyle::title1, false, nullptr, std::nullopt);
    EXPECT_EQ(regular.font->pointSize(), 28);
    EXPECT_EQ(regular.font->weight(), UIKit::Font::Weight::regular);
    StringAttributes bold(UIKit::Font::TextStyle::title1, true, nullptr, UIKit::TextAlignment::left);
    EXPECT_EQ(bold.font->pointSize(), 28);
    EXPECT_EQ(bold.font->weight(), UIKit::Font::Weight::bold);
    EXPECT_EQ(bold.linkUrl, std::nullopt);
}

TEST(StringAttributes, AppendingChainsAndAddsLineBreaks)
{
    StringAttributes red(nullptr, UIKit::Color::create(1, 0, 0, 1), std::nullopt);
    StringAttributes plain;
    UIKit::AttributedString text = attributedStringWithString("a", red);
    appendLineBreak(append(text, "b", plain), 2, red);
    // A count of 0 adds neither a character nor a run.
    appendLineBreak(text, 0, red);
    EXPECT_EQ(text.string(), "ab\n\n");
    // The runs are "a" in red, "b" without attributes and both line breaks together in red, so the
    // last run has length 2.
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_TRUE(UIKit::isEqual(text.attributes(0), red.attributesAsArray()));
    EXPECT_TRUE(text.attributes(1).empty());
    EXPECT_EQ(text.runs()[2].length, 2u);
}
