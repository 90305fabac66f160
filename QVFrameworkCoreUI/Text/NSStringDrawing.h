#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreUI {

// Drawing and measuring a text with one font, as host code reaches them by name. Drawing goes to
// the current graphics context; the attributes are the font, a new paragraph style of the line-break
// mode (and, for drawing, the alignment) and the colour when one is given. Measuring uses the
// platform's attributed-string geometry and is not rounded. No thread checks.
//
// Every short drawing form sends the full form (qvDrawInRect:withFont:color:lineBreakMode:alignment:)
// through the installed StringDrawingTools, and the constrained size sends
// qvSizeWithFont:constrainedToSize:lineBreakMode: the same way, so replacing those entries
// (install) changes every form built on them. Defaults: no colour, word wrapping, left.
class StringDrawingTools {
public:
    virtual ~StringDrawingTools() = default;

    // qvDrawInRect:withFont:color:lineBreakMode:alignment: (a null colour: none).
    virtual void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
        const std::shared_ptr<UIKit::Font>& font, const std::shared_ptr<UIKit::Color>& color,
        UIKit::LineBreakMode lineBreakMode, UIKit::TextAlignment alignment) const;
    // qvSizeWithFont:constrainedToSize:lineBreakMode: the bounding rect's size within `size`,
    // measured with line-fragment origin.
    virtual CoreGraphics::Size qvSizeWithFont(const std::string& text,
        const std::shared_ptr<UIKit::Font>& font, CoreGraphics::Size size,
        UIKit::LineBreakMode lineBreakMode) const;

    // The entries in force, and a replacement for them (null: the original ones). Any thread.
    static std::shared_ptr<const StringDrawingTools> installed();
    static void install(std::shared_ptr<const StringDrawingTools> tools);
};

// qvDrawInRect:withFont:
void qvDrawInRect(
    const std::string& text, const CoreGraphics::Rect& rect, const std::shared_ptr<UIKit::Font>& font);
// qvDrawInRect:withFont:color:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, const std::shared_ptr<UIKit::Color>& color);
// qvDrawInRect:withFont:alignment:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, UIKit::TextAlignment alignment);
// qvDrawInRect:withFont:lineBreakMode:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, UIKit::LineBreakMode lineBreakMode);
// qvDrawInRect:withFont:color:alignment:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, const std::shared_ptr<UIKit::Color>& color,
    UIKit::TextAlignment alignment);
// qvDrawInRect:withFont:color:lineBreakMode:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, const std::shared_ptr<UIKit::Color>& color,
    UIKit::LineBreakMode lineBreakMode);
// qvDrawInRect:withFont:color:lineBreakMode:alignment:
void qvDrawInRect(const std::string& text, const CoreGraphics::Rect& rect,
    const std::shared_ptr<UIKit::Font>& font, const std::shared_ptr<UIKit::Color>& color,
    UIKit::LineBreakMode lineBreakMode, UIKit::TextAlignment alignment);

// qvSizeWithFont: the one-line size.
CoreGraphics::Size qvSizeWithFont(const std::string& text, const std::shared_ptr<UIKit::Font>& font);
// qvSizeWithFont:constrainedToSize: word wrapping within the size.
CoreGraphics::Size qvSizeWithFont(
    const std::string& text, const std::shared_ptr<UIKit::Font>& font, CoreGraphics::Size size);
// qvSizeWithFont:constrainedToSize:lineBreakMode:
CoreGraphics::Size qvSizeWithFont(const std::string& text, const std::shared_ptr<UIKit::Font>& font,
    CoreGraphics::Size size, UIKit::LineBreakMode lineBreakMode);

} // namespace QVFrameworkCoreUI
