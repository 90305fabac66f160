#pragma once

#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"
#include "Platform/UIKit/Views/ContentSizeCategory.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace UIKit {

// A view that shows a text, as the platform's label: measured and drawn with the text system
// (TextLayout.h); the sizes of plain texts come from TextMeasurementCache.h, shared by all labels of
// a thread, and the shrinking scale found for a text and bounds is kept until either changes. The text wraps
// within the label's width into at most numberOfLines lines (0: as many as it needs), the last one ended as
// lineBreakMode says; it is drawn centred vertically in the bounds. With adjustsFontSizeToFitWidth and a
// minimumScaleFactor below 1, a text that does not fit the bounds is drawn with its font shrunk as far as
// needed, down to that fraction. With adjustsFontForContentSizeCategory, a font made for a text style follows
// the text size of the label's traits (up to maximumContentSizeCategory when that is specified).
class Label : public View {
public:
    static std::shared_ptr<Label> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    // The text; none at first. Setting it replaces the attributed text.
    std::optional<std::string> text() const;
    void setText(std::optional<std::string> text);
    // The text with its attributes; a label given a plain text answers it with the label's font,
    // colour and alignment. Setting one keeps its attributes (fonts missing from a run are the
    // label's).
    std::optional<AttributedString> attributedText() const;
    void setAttributedText(std::optional<AttributedString> text);
    // What was set, read without a copy: the plain text (none when none was set, or an attributed
    // text was set after it), and whether an attributed text was.
    const std::optional<std::string>& plainText() const noexcept { return m_text; }
    bool hasAttributedText() const noexcept { return m_attributedText.has_value(); }

    // The system font of 17 points unless set; with adjustsFontForContentSizeCategory, the set
    // font's style at the traits' text size.
    std::shared_ptr<Font> font() const;
    // Null sets the default font back.
    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Color>& textColor() const { return m_textColor; }
    void setTextColor(std::shared_ptr<Color> color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // Negative counts are 0.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // 0 (no shrinking) ... 1; values outside are clamped.
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    bool adjustsFontForContentSizeCategory() const { return m_adjustsFontForContentSizeCategory; }
    void setAdjustsFontForContentSizeCategory(bool adjusts);
    // Unspecified: no limit.
    const ContentSizeCategory& maximumContentSizeCategory() const { return m_maximumContentSizeCategory; }
    void setMaximumContentSizeCategory(ContentSizeCategory category);

    // What fits: the text laid out within `size`'s width (unbounded when not positive), rounded up
    // to whole points; 0 x 0 without text.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    // The text on its lines without a width limit.
    CoreGraphics::Size intrinsicContentSize() const override;
    // The fraction of the font's size the text is drawn with in the current bounds (1 unless it
    // shrinks to fit).
    double fontScaleToFitBounds() const;
    // The font the text is drawn with in the current bounds.
    std::shared_ptr<Font> displayedFont() const;
    // Where the text goes in the bounds with that many lines (0: any number), its size rounded up.
    CoreGraphics::Rect textRect(const CoreGraphics::Rect& bounds, int numberOfLines) const;

    void draw(CoreGraphics::Rect rect) override;

protected:
    explicit Label(CoreGraphics::Rect frame);

private:
    AttributedString displayedText() const;
    // Asks for a new intrinsic size and display; `sizeMayChange` false keeps the measured size.
    void textDidChange(bool sizeMayChange = true);

    // The scale fontScaleToFitBounds last found (up to 15 layouts), with all it depends on: the
    // displayed text with its fonts, the bounds' size, the line settings and the smallest scale.
    struct FittingScale {
        AttributedString text;
        CoreGraphics::Size bounds;
        LineBreakMode lineBreakMode;
        int numberOfLines;
        double minimumScaleFactor;
        double scale;
    };
    mutable std::optional<FittingScale> m_fittingScale;
    // A plain text's size without a width limit, as sizeThatFits last measured it, with the text;
    // none after a change of the font's size or weight, the alignment or the line settings.
    struct UnboundedTextSize {
        std::string text;
        CoreGraphics::Size size;
    };
    mutable std::optional<UnboundedTextSize> m_unboundedTextSize;

    std::optional<std::string> m_text;
    std::optional<AttributedString> m_attributedText;
    std::shared_ptr<Font> m_font;
    std::shared_ptr<Color> m_textColor;
    TextAlignment m_textAlignment = TextAlignment::natural;
    LineBreakMode m_lineBreakMode = LineBreakMode::byTruncatingTail;
    int m_numberOfLines = 1;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
    bool m_adjustsFontForContentSizeCategory = false;
    ContentSizeCategory m_maximumContentSizeCategory = ContentSizeCategory::unspecified();
};

} // namespace UIKit
