#pragma once

#include "Platform/UIKit/Controls/Control.h"

#include <cstdint>
#include <memory>

namespace UIKit {

// A row of dots, one a page, with the current one marked, as the platform's page control. The
// current page stays within 0 ... numberOfPages - 1 (0 without pages). A tap on the right half of
// the control goes one page on, on the left half one page back, each sending value changed when
// the page changed. Dots are 7 points wide, 9 apart, in a 26-point-high row. Main thread only.
class PageControl : public Control {
public:
    static constexpr CoreGraphics::Float dotDiameter = 7;
    static constexpr CoreGraphics::Float dotSpacing = 9;
    static constexpr CoreGraphics::Float rowHeight = 26;

    static std::shared_ptr<PageControl> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    std::int64_t numberOfPages() const noexcept { return m_numberOfPages; }
    // Negative counts are 0; the current page is kept within the new count.
    void setNumberOfPages(std::int64_t pages);
    std::int64_t currentPage() const noexcept { return m_currentPage; }
    void setCurrentPage(std::int64_t page);
    bool hidesForSinglePage() const noexcept { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    // Null: the platform's defaults (white at 20 % for the dots, white for the current one).
    std::shared_ptr<Color> pageIndicatorTintColor() const { return m_pageIndicatorTintColor; }
    void setPageIndicatorTintColor(std::shared_ptr<Color> color);
    std::shared_ptr<Color> currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<Color> color);
    // The colour the dot of that page is drawn with.
    std::shared_ptr<Color> indicatorColor(std::int64_t page) const;

    // The size the dots of that many pages need (zero width without pages).
    static CoreGraphics::Size sizeForNumberOfPages(std::int64_t pages);
    // Where the dot of a page sits, in the bounds (centred row).
    CoreGraphics::Rect indicatorFrame(std::int64_t page) const;

    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    CoreGraphics::Size intrinsicContentSize() const override;
    void touchesEnded(const std::vector<Touch>& touches) override;

protected:
    explicit PageControl(CoreGraphics::Rect frame);

private:
    void updateHidden();

    std::int64_t m_numberOfPages = 0;
    std::int64_t m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    std::shared_ptr<Color> m_pageIndicatorTintColor;
    std::shared_ptr<Color> m_currentPageIndicatorTintColor;
};

} // namespace UIKit
