#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/EdgeInsets.h"
#include "Platform/UIKit/TraitCollection.h"

#include <memory>

namespace UIKit {

// A rectangle of the interface. Nothing is drawn here: a view keeps the facts layout code reads, and
// the host (or a test) sets them. Reference type, used on the main thread.
class View {
public:
    static std::shared_ptr<View> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero())
    {
        return std::shared_ptr<View>(new View(frame));
    }

    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // In the view's own coordinates (origin zero unless set otherwise).
    const CoreGraphics::Rect& bounds() const noexcept { return m_bounds; }
    void setBounds(const CoreGraphics::Rect& bounds) { m_bounds = bounds; }

    // The part of the view that bars, notches and rounded corners leave free.
    const EdgeInsets& safeAreaInsets() const noexcept { return m_safeAreaInsets; }
    void setSafeAreaInsets(const EdgeInsets& insets) { m_safeAreaInsets = insets; }

    const TraitCollection& traitCollection() const noexcept { return m_traitCollection; }
    void setTraitCollection(const TraitCollection& traits) { m_traitCollection = traits; }

protected:
    explicit View(CoreGraphics::Rect frame)
        : m_bounds(CoreGraphics::Point::zero(), frame.size)
    { }

private:
    CoreGraphics::Rect m_bounds;
    EdgeInsets m_safeAreaInsets;
    TraitCollection m_traitCollection;
};

} // namespace UIKit
