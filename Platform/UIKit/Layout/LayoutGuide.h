#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Layout/LayoutAnchor.h"

#include <cstdio>
#include <memory>
#include <string>

namespace UIKit {

// A rectangle that takes part in constraint layout without being a view: a spacer, or one of a
// view's own guides (its safe area, its layout margins, its readable content). Its owning view is
// the view it was added to; its rectangle is in that view's bounds space.
class LayoutGuide : public LayoutItem, public std::enable_shared_from_this<LayoutGuide> {
public:
    enum class Kind { custom, safeArea, layoutMargins, readableContent };

    static std::shared_ptr<LayoutGuide> create();

    // None until added (View::addLayoutGuide), and again once removed or once the view is gone.
    std::shared_ptr<View> owningView() const { return m_owningView.lock(); }
    // Where the layout put it. A view's own guides follow the view's bounds and insets whether or
    // not constraints use them; a custom guide's rectangle is set by the layout pass of its view.
    CoreGraphics::Rect layoutFrame() const;

    const std::string& identifier() const noexcept { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    Kind kind() const noexcept { return m_kind; }

    std::shared_ptr<View> layoutContainer() const override { return owningView(); }
    std::string layoutDescription() const override;

    // The readable content guide is at most this wide, centred in the layout margins.
    static constexpr CoreGraphics::Float readableWidth = 672;

private:
    friend class View;
    friend class ConstraintLayoutEngine;
    explicit LayoutGuide(Kind kind)
        : m_kind(kind)
    { }

    Kind m_kind;
    std::weak_ptr<View> m_owningView;
    CoreGraphics::Rect m_layoutFrame = CoreGraphics::Rect::zero();
    std::string m_identifier;
};

// How far a view's own guide lies inside its bounds: the safe-area insets, and for the margins and the
// readable guide the layout margins within them too (as the platform's views do by default).
EdgeInsets guideInsets(const View& view, LayoutGuide::Kind kind);

} // namespace UIKit
