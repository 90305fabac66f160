/*
 * Draws and measures strings with a font, paragraph style and optional colour through a
 * replaceable StringDrawingTools object. The short free functions fill in defaults and end in the
 * full form, which asks installed() for the object in force and calls its virtual method. The
 * plain one-line measurement goes straight to UIKit instead. The installed object is shared by the
 * whole process and guarded by a mutex.
 */
#include "QVFrameworkCoreUI/Text/NSStringDrawing.h"

#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Text/StringDrawing.h"

#include <mutex>

namespace QVFrameworkCoreUI {

using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::AttributedStringKey;
using UIKit::Color;
using UIKit::Font;
using UIKit::LineBreakMode;
using UIKit::TextAlignment;

namespace {

std::mutex s_mutex;
// Guarded by s_mutex. Null means that nothing is installed and installed() falls back to
// originalTools().
std::shared_ptr<const StringDrawingTools> s_installed;

const std::shared_ptr<const StringDrawingTools>& originalTools()
{
    // Built on the first call; the language makes this initialization run once even when several
    // threads arrive together.
    static const std::shared_ptr<const StringDrawingTools> tools = std::make_shared<StringDrawingTools>();
    return tools;
}

std::shared_ptr<UIKit::ParagraphStyle> paragraphStyle(LineBreakMode lineBreakMode, TextAlignment alignment)
{
    auto style = UIKit::MutableParagraphStyle::create();
    style->setLineBreakMode(lineBreakMode);
    style->setAlignment(alignment);
    return style;
}

} // namespace

void StringDrawingTools::qvDrawInRect(const std::string& text, const Rect& rect,
    const std::shared_ptr<Font>& font, const std::shared_ptr<Color>& color, LineBreakMode lineBreakMode,
    TextAlignment alignment) const
{
    UIKit::Attributes attributes { { AttributedStringKey::font(), font },
        { AttributedStringKey::paragraphStyle(), paragraphStyle(lineBreakMode, alignment) } };
    // Without a colour the key is left out, as a null value would be an entry of its own.
    if (color)
        attributes.emplace(AttributedStringKey::foregroundColor(), color);
    UIKit::drawInRect(text, rect, attributes);
}

Size StringDrawingTools::qvSizeWithFont(
    const std::string& text, const std::shared_ptr<Font>& font, Size size, LineBreakMode lineBreakMode) const
{
    // Sets no alignment, unlike drawing, since only the size of the result is used.
    auto style = UIKit::MutableParagraphStyle::create();
    style->setLineBreakMode(lineBreakMode);
    UIKit::Attributes attributes { { AttributedStringKey::font(), font },
        { AttributedStringKey::paragraphStyle(), std::shared_ptr<UIKit::ParagraphStyle>(style) } };
    return UIKit::boundingRectWithSize(
        text, size, UIKit::StringDrawingOptions::usesLineFragmentOrigin, attributes)
        .size;
}

std::shared_ptr<const StringDrawingTools> StringDrawingTools::installed()
{
    // The lock covers just the copy of the pointer. The caller's copy keeps the object alive
    // through its call even if another thread installs a replacement meanwhile.
    std::lock_guard lock(s_mutex);
    return s_installed ? s_installed : originalTools();
}

void StringDrawingTools::install(std::shared_ptr<const StringDrawingTools> tools)
{
    std::lock_guard lock(s_mutex);
    // May destroy the former object while the lock is held, so a replacement's destructor must not
    // call installed() or install().
    s_installed = std::move(tools);
}

void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font)
{
    qvDrawInRect(text, rect, font, nullptr, LineBreakMode::byWordWrapping, TextAlignment::left);
}

void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font,
    const std::shared_ptr<Color>& color)
{
    qvDrawInRect(text, rect, font, color, LineBreakMode::byWordWrapping, TextAlignment::left);
}

void qvDrawInRect(
    const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font, TextAlignment alignment)
{
    qvDrawInRect(text, rect, font, nullptr, LineBreakMode::byWordWrapping, alignment);
}

void qvDrawInRect(
    const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font, LineBreakMode lineBreakMode)
{
    qvDrawInRect(text, rect, font, nullptr, lineBreakMode, TextAlignment::left);
}

void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font,
    const std::shared_ptr<Color>& color, TextAlignment alignment)
{
    qvDrawInRect(text, rect, font, color, LineBreakMode::byWordWrapping, alignment);
}

void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font,
    const std::shared_ptr<Color>& color, LineBreakMode lineBreakMode)
{
    qvDrawInRect(text, rect, font, color, lineBreakMode, TextAlignment::left);
}

void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font,
    const std::shared_ptr<Color>& color, LineBreakMode lineBreakMode, TextAlignment alignment)
{
    // A replacement that wants the original drawing must call StringDrawingTools::qvDrawInRect;
    // calling this function from its override would come back to the override without end.
    StringDrawingTools::installed()->qvDrawInRect(text, rect, font, color, lineBreakMode, alignment);
}

Size qvSizeWithFont(const std::string& text, const std::shared_ptr<Font>& font)
{
    // Does not pass through the installed tools, so a replacement leaves this measurement
    // unchanged. No paragraph style is given either.
    return UIKit::sizeWithAttributes(text, { { AttributedStringKey::font(), font } });
}

Size qvSizeWithFont(const std::string& text, const std::shared_ptr<Font>& font, Size size)
{
    return qvSizeWithFont(text, font, size, LineBreakMode::byWordWrapping);
}

Size qvSizeWithFont(
    const std::string& text, const std::shared_ptr<Font>& font, Size size, LineBreakMode lineBreakMode)
{
    return StringDrawingTools::installed()->qvSizeWithFont(text, font, size, lineBreakMode);
}

} // namespace QVFrameworkCoreUI
