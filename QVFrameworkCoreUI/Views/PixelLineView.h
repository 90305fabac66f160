#pragma once

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>

namespace QVFrameworkCoreUI {

// A separator one device pixel thick: its intrinsic thickness is 1 / max(display scale of its
// traits, 1), horizontal (no intrinsic width) or vertical (no intrinsic height). Main thread.
// Archived as "QVFrameworkCoreUI.PixelLineView", which unarchiving builds through the archive
// class registry; the direction is not archived (a line from an archive is horizontal).
class PixelLineView : public UIKit::View, public Foundation::Coding {
public:
    enum class Direction { horizontal, vertical };

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;

    static std::shared_ptr<PixelLineView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());
    // From an archive: horizontal, with the view's archived state.
    static std::shared_ptr<PixelLineView> initWithCoder(Foundation::KeyedUnarchiver& coder);

    Direction direction() const noexcept { return m_direction; }
    // Invalidates the intrinsic content size, also when the value stays.
    void setDirection(Direction direction);

    CoreGraphics::Size intrinsicContentSize() const override;
    // Invalidates the intrinsic content size only when the display scale changed.
    void traitCollectionDidChange(const UIKit::TraitCollection& previous) override;

protected:
    explicit PixelLineView(CoreGraphics::Rect frame);
    explicit PixelLineView(Foundation::KeyedUnarchiver& coder);

private:
    Direction m_direction = Direction::horizontal;
};

// The chevron that marks a table row leading elsewhere, stroked in disclosureColor or else the
// tint colour; rasterised at the screen's scale. Built only in code.
class TableViewCellDisclosureIndicator : public UIKit::View {
public:
    // 8 x 12.5 points.
    static std::shared_ptr<TableViewCellDisclosureIndicator> create();
    static std::shared_ptr<TableViewCellDisclosureIndicator> create(std::shared_ptr<UIKit::Color> color);
    static std::shared_ptr<TableViewCellDisclosureIndicator> create(CoreGraphics::Rect frame);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<TableViewCellDisclosureIndicator> initWithCoder(
        Foundation::KeyedUnarchiver& coder);

    const std::shared_ptr<UIKit::Color>& disclosureColor() const noexcept { return m_disclosureColor; }
    // Stores only; shows at the next drawing.
    void setDisclosureColor(std::shared_ptr<UIKit::Color> color) { m_disclosureColor = std::move(color); }

    void draw(CoreGraphics::Rect rect) override;

protected:
    explicit TableViewCellDisclosureIndicator(CoreGraphics::Rect frame);

private:
    std::shared_ptr<UIKit::Color> m_disclosureColor;
};

} // namespace QVFrameworkCoreUI
