#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// One mixed fraction: an optional minus sign ("-", the hyphen-minus of operands, not the
// subtraction operator's "−"), an optional whole part, and a numerator over a divider bar over a
// denominator. It sizes itself from its labels and lays them out by fixed spacings; the host styles
// the labels and the bar. Parts too wide for the view are drawn smaller rather than cut: the labels'
// texts, the gaps between the parts, the gaps beside the bar and its thickness (on whole points, one
// at least) shrink by one factor until they fit, down to minimumTextScale of their fonts, and past
// that the whole part is cut short with "…", so the fraction part and its bar always show. Built
// only in code. Only initWithCoder fails (it stops the program).
class ABACOR_EXPORT FractionItemView : public UIKit::View {
public:
    // The smallest share of its font a label's text is drawn at.
    static constexpr double minimumTextScale = 0.3;

    static std::shared_ptr<FractionItemView> create();
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<FractionItemView> initWithCoder(Foundation::KeyedUnarchiver& coder);

    const std::shared_ptr<UIKit::Label>& signLabel() const noexcept { return m_signLabel; }
    const std::shared_ptr<UIKit::Label>& integerLabel() const noexcept { return m_integerLabel; }
    const std::shared_ptr<UIKit::Label>& numeratorLabel() const noexcept { return m_numeratorLabel; }
    const std::shared_ptr<UIKit::Label>& denominatorLabel() const noexcept { return m_denominatorLabel; }
    const std::shared_ptr<UIKit::View>& dividerBar() const noexcept { return m_dividerBar; }

    // The vertical gap between the bar and the numerator and denominator (2).
    double fractionItemSpacing() const noexcept { return m_fractionItemSpacing; }
    void setFractionItemSpacing(double spacing);
    // 3 on every side.
    const UIKit::EdgeInsets& padding() const noexcept { return m_padding; }
    void setPadding(const UIKit::EdgeInsets& padding);
    // 2.
    double dividerBarHeight() const noexcept { return m_dividerBarHeight; }
    void setDividerBarHeight(double height);
    // The horizontal gap between the sign, the whole part and the fraction part (6).
    double interItemSpacing() const noexcept { return m_interItemSpacing; }
    void setInterItemSpacing(double spacing);

    // "-" when negative, nothing otherwise; the three parts as given.
    void set(bool isNegative, std::optional<std::string> integerValue,
        std::optional<std::string> numeratorValue, std::optional<std::string> denominatorValue);
    // A not-a-number operand shows `errorMessage` as its whole part and nothing else; any other the
    // sign and the plain decimal text of each present part.
    void set(const FractionOperandType& operand, const std::string& errorMessage);
    // Shows nothing.
    void clear();

    // The numerator or the denominator has a text.
    bool isFractionPartShown() const;

    // The labels' sizes with the spacings and the padding; no wider than an offered width (when it
    // is positive), the labels then drawn smaller.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    void layoutSubviews() override;

protected:
    FractionItemView();
    static void setUp(const std::shared_ptr<FractionItemView>& view);

private:
    // The widths the labels take in a view that wide: their own when they fit, else shrunk as the
    // class comment says.
    struct LabelWidths {
        double sign = 0;
        double integer = 0;
        double numerator = 0;
        double denominator = 0;
        // The factor the texts and the gaps are drawn at.
        double scale = 1;
    };
    LabelWidths labelWidths(double width) const;
    // The gaps between the parts shown, at full size; with the padding.
    double gapsWidth() const;
    double fixedWidth() const;
    // Where the bar starts, the gap before it `itemSpacing` wide.
    double fractionPartLeftEdge(double itemSpacing) const;

    std::shared_ptr<UIKit::Label> m_signLabel;
    std::shared_ptr<UIKit::Label> m_integerLabel;
    std::shared_ptr<UIKit::Label> m_numeratorLabel;
    std::shared_ptr<UIKit::Label> m_denominatorLabel;
    std::shared_ptr<UIKit::View> m_dividerBar;
    double m_fractionItemSpacing = 2;
    UIKit::EdgeInsets m_padding { 3, 3, 3, 3 };
    double m_dividerBarHeight = 2;
    double m_interItemSpacing = 6;
};

// A size with its width and height each rounded up to a whole point (CGSize.ceil; ceiled gives the
// same value).
ABACOR_EXPORT CoreGraphics::Size ceil(CoreGraphics::Size size) noexcept;
ABACOR_EXPORT CoreGraphics::Size ceiled(CoreGraphics::Size size) noexcept;

} // namespace Abacor
