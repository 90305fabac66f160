/*
 * Makes system fonts from a point size and a weight. The bold and text-style factories both go
 * through systemFont(), and the constructor derives the name from the weight, so the two cannot
 * disagree at creation.
 */
#include "Platform/UIKit/Font.h"

namespace UIKit {

namespace {
const char* weightedFontName(Font::Weight weight)
{
    switch (weight) {
    case Font::Weight::regular:
        return "System";
    case Font::Weight::semibold:
        return "System-Semibold";
    case Font::Weight::bold:
        return "System-Bold";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new weight is left out of the switch.
    return "System";
}
} // namespace

Font::Font(Token, double pointSize, Weight weight)
    : m_fontName(weightedFontName(weight))
    , m_pointSize(pointSize)
    , m_weight(weight)
{ }

std::shared_ptr<Font> Font::systemFont(double pointSize, Weight weight)
{
    return std::make_shared<Font>(Token {}, pointSize, weight);
}

std::shared_ptr<Font> Font::boldSystemFont(double pointSize)
{
    return systemFont(pointSize, Weight::bold);
}

std::shared_ptr<Font> Font::preferredFont(TextStyle textStyle)
{
    // The platform's sizes at its default text size ("Large").
    switch (textStyle) {
    case TextStyle::largeTitle:
        return systemFont(34);
    case TextStyle::title1:
        return systemFont(28);
    case TextStyle::title2:
        return systemFont(22);
    case TextStyle::title3:
        return systemFont(20);
    case TextStyle::headline:
        // Same size as body; only the weight sets a headline apart.
        return systemFont(17, Weight::semibold);
    case TextStyle::subheadline:
        return systemFont(15);
    case TextStyle::body:
        return systemFont(17);
    case TextStyle::callout:
        return systemFont(16);
    case TextStyle::footnote:
        return systemFont(13);
    case TextStyle::caption1:
        return systemFont(12);
    case TextStyle::caption2:
        return systemFont(11);
    }
    // A value that matches no style gets the body font.
    return systemFont(17);
}

} // namespace UIKit
