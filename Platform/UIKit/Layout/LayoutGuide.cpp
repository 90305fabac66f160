/*
 * Computes a guide's rectangle and its name for descriptions. A view's own guides are derived from
 * the current bounds and insets at each call, while custom guides, and guides without a view,
 * return the stored rectangle.
 */
#include "Platform/UIKit/Layout/LayoutGuide.h"

#include "Platform/UIKit/Views/View.h"

#include <algorithm>

namespace UIKit {

EdgeInsets guideInsets(const View& view, LayoutGuide::Kind kind)
{
    const EdgeInsets& safe = view.safeAreaInsets();
    if (kind == LayoutGuide::Kind::safeArea)
        return safe;
    const EdgeInsets& margins = view.layoutMargins();
    if (!view.insetsLayoutMarginsFromSafeArea())
        return margins;
    // Margins start inside the safe area here: a top inset of 44 and a margin of 8 give 52.
    return { safe.top + margins.top, safe.left + margins.left, safe.bottom + margins.bottom,
        safe.right + margins.right };
}

std::shared_ptr<LayoutGuide> LayoutGuide::create()
{
    return std::shared_ptr<LayoutGuide>(new LayoutGuide(Kind::custom));
}

CoreGraphics::Rect LayoutGuide::layoutFrame() const
{
    auto view = owningView();
    if (m_kind == Kind::custom || !view)
        return m_layoutFrame;
    CoreGraphics::Rect bounds = view->bounds();
    EdgeInsets insets = guideInsets(*view, m_kind);
    CoreGraphics::Rect rect { bounds.origin.x + insets.left, bounds.origin.y + insets.top,
        bounds.width() - insets.left - insets.right, bounds.height() - insets.top - insets.bottom };
    // With bounds 1000 wide and insets of 20, 960 remains; the excess of 288 is halved, so x moves
    // from 20 to 164.
    if (m_kind == Kind::readableContent && rect.size.width > readableWidth) {
        rect.origin.x += (rect.size.width - readableWidth) / 2;
        rect.size.width = readableWidth;
    }
    return rect;
}

std::string LayoutGuide::layoutDescription() const
{
    static constexpr const char* kinds[] = { "", "safeArea", "layoutMargins", "readableContent" };
    // The table follows the order of Kind, so both must change together.
    std::string name = m_kind == Kind::custom ? m_identifier : kinds[static_cast<int>(m_kind)];
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "UILayoutGuide(" + (name.empty() ? std::string(address) : name) + ")";
}

} // namespace UIKit
