#pragma once

#include "Platform/UIKit/Drawing/Image.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>

namespace UIKit {

// How a view's content is placed in its bounds, with the platform's raw values (UIView.ContentMode).
enum class ViewContentMode {
    scaleToFill = 0,
    scaleAspectFit = 1,
    scaleAspectFill = 2,
    redraw = 3,
    center = 4,
    top = 5,
    bottom = 6,
    left = 7,
    right = 8,
    topLeft = 9,
    topRight = 10,
    bottomLeft = 11,
    bottomRight = 12
};

// A view that shows an image, as the platform's image view: the image's bitmap, upright, is its
// layer's contents at the image's scale, placed by contentMode (scaleToFill unless set; redraw
// stretches as scaleToFill does). A template image (alwaysTemplate) shows the view's tint colour
// where it is opaque, following later tint and trait changes.
class ImageView : public View {
public:
    // The platform's init(image:): a frame of the image's size at (0, 0) (zero without an image).
    static std::shared_ptr<ImageView> create(std::shared_ptr<Image> image = nullptr);
    static std::shared_ptr<ImageView> create(CoreGraphics::Rect frame);

    const std::shared_ptr<Image>& image() const noexcept { return m_image; }
    // Invalidates the intrinsic content size; the frame stays.
    void setImage(std::shared_ptr<Image> image);
    ViewContentMode contentMode() const noexcept { return m_contentMode; }
    void setContentMode(ViewContentMode mode);

    // The image's size in points; noIntrinsicMetric in both without an image.
    CoreGraphics::Size intrinsicContentSize() const override;
    // The image's size (zero without one).
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    void tintColorDidChange() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;

protected:
    explicit ImageView(CoreGraphics::Rect frame);

private:
    void updateContents();

    std::shared_ptr<Image> m_image;
    ViewContentMode m_contentMode = ViewContentMode::scaleToFill;
};

} // namespace UIKit
