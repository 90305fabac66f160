#pragma once

#include "Platform/CoreGraphics/Bitmap.h"
#include "Platform/CoreGraphics/Color.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/QuartzCore/Animation.h"
#include "Platform/QuartzCore/Transform3D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CoreGraphics {
class Context;
}

namespace QuartzCore {

class LayerDelegate;
class Layer;

// What a layer tells the host about input it refuses: geometry that is not finite (a bounds,
// position or frame with a NaN or infinite value, given or worked out, is reported once and not
// taken, so no layer ever holds a non-finite frame), and a mask that would make a cycle (the layer
// itself, a layer it masks, or one holding it; the mask stays as it was). Each goes to
// Swift::report (Platform/Swift/Diagnostics.h) with this as its detail and the text
// "Warning: <message>".
struct LayerReport {
    enum class Kind { nonFiniteGeometry, maskCycle };
    Kind kind;
    const Layer* layer;
    std::string message;
};

// A rectangle of content in a tree of layers, as the platform's Core Animation layer: the model a
// renderer walks. Reference type (made by `create()`), used on the main thread, without locks.
//
// Geometry: `bounds` is the layer's own coordinate space, `position` is where its anchor point sits
// in the superlayer's space, `anchorPoint` is in unit coordinates of the bounds (0.5, 0.5 by default)
// and `transform` applies about the anchor point. `frame` is derived from them: the box that holds
// the transformed bounds in the superlayer's space. Setting `frame` sets the bounds' size and the
// position; with a transform, the bounds' size is the new frame's size taken back through the
// transform's 2-D part (unchanged when that part cannot be inverted, or when the frame keeps its
// size), and the position is chosen so that the frame's centre lands on the new one's.
class Layer : public Foundation::Object, public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> create();
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Geometry.
    const CoreGraphics::Rect& bounds() const noexcept { return m_bounds; }
    // A change of size marks the layer as needing layout.
    void setBounds(const CoreGraphics::Rect& bounds);
    CoreGraphics::Point position() const noexcept { return m_position; }
    void setPosition(CoreGraphics::Point position);
    CoreGraphics::Point anchorPoint() const noexcept { return m_anchorPoint; }
    // The position stays, so the frame moves.
    void setAnchorPoint(CoreGraphics::Point anchorPoint);
    const Transform3D& transform() const noexcept { return m_transform; }
    void setTransform(const Transform3D& transform);
    CoreGraphics::AffineTransform affineTransform() const noexcept { return m_transform.affineTransform(); }
    void setAffineTransform(const CoreGraphics::AffineTransform& transform)
    {
        setTransform(Transform3D::makeAffineTransform(transform));
    }
    CoreGraphics::Rect frame() const;
    void setFrame(const CoreGraphics::Rect& frame);

    // The tree. A layer has at most one superlayer; adding it elsewhere takes it from there first.
    std::shared_ptr<Layer> superlayer() const { return m_superlayer.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const noexcept { return m_sublayers; }
    // At the end (frontmost). A layer cannot go below itself: adding it, or one of its superlayers,
    // to itself stops the program.
    void addSublayer(std::shared_ptr<Layer> layer);
    // At that position among the sublayers (past the end: at the end).
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    // Just below (behind) or above `sibling`; at the end when `sibling` is not a sublayer.
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void removeFromSuperlayer();
    // Whether this layer is `ancestor` or lies below it.
    bool isDescendant(const Layer* ancestor) const noexcept;
    // Whether this layer is `from`, or is reached from it through sublayers and masks.
    bool isReachableFrom(const Layer& from) const;

    // Appearance, as the renderer reads it.
    bool isHidden() const noexcept { return m_isHidden; }
    void setHidden(bool hidden) { m_isHidden = hidden; }
    Float opacity() const noexcept { return m_opacity; }
    void setOpacity(Float opacity);
    const std::optional<CoreGraphics::Color>& backgroundColor() const noexcept { return m_backgroundColor; }
    void setBackgroundColor(std::optional<CoreGraphics::Color> color);
    Float cornerRadius() const noexcept { return m_cornerRadius; }
    void setCornerRadius(Float radius) { m_cornerRadius = radius; }
    bool masksToBounds() const noexcept { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }
    Float borderWidth() const noexcept { return m_borderWidth; }
    void setBorderWidth(Float width) { m_borderWidth = width; }
    // Opaque black unless set.
    CoreGraphics::Color borderColor() const noexcept { return m_borderColor; }
    void setBorderColor(CoreGraphics::Color color) { m_borderColor = color; }
    // A layer whose alpha decides where this one shows, in this layer's bounds space. It belongs to
    // no tree: a layer given as a mask leaves its superlayer. A mask that would reach this layer
    // again (itself, a layer masked by it, one of its superlayers) is refused and reported.
    const std::shared_ptr<Layer>& mask() const noexcept { return m_mask; }
    void setMask(std::shared_ptr<Layer> mask);
    // The image the layer shows (the platform's contents), drawn over the background and below the
    // layer's own drawing, placed in the bounds by contentsGravity; none unless set. Its size in
    // points is its pixels over contentsScale.
    const std::shared_ptr<const CoreGraphics::Bitmap>& contents() const noexcept { return m_contents; }
    void setContents(std::shared_ptr<const CoreGraphics::Bitmap> contents)
    {
        m_contents = std::move(contents);
    }
    // Where the contents go in the bounds, with top meaning the bounds' smallest y (the names of the
    // platform's gravities). resize (the default) stretches them to the bounds; resizeAspect fits
    // them whole, centred; resizeAspectFill covers the bounds, centred, cut at the edges; the others
    // keep their size at that edge or corner (center: in the middle).
    enum class ContentsGravity {
        center,
        top,
        bottom,
        left,
        right,
        topLeft,
        topRight,
        bottomLeft,
        bottomRight,
        resize,
        resizeAspect,
        resizeAspectFill
    };
    ContentsGravity contentsGravity() const noexcept { return m_contentsGravity; }
    void setContentsGravity(ContentsGravity gravity) { m_contentsGravity = gravity; }
    // Where the contents are drawn, in the bounds space, for these bounds; zero without contents.
    CoreGraphics::Rect contentsPlacement(const CoreGraphics::Rect& bounds) const noexcept;
    // Pixels per point of the layer's content (1 unless set; views set their screen's).
    Float contentsScale() const noexcept { return m_contentsScale; }
    void setContentsScale(Float scale) { m_contentsScale = scale; }
    // Drawn once into a bitmap of rasterizationScale pixels per point, which is then shown (false and
    // 1 unless set).
    bool shouldRasterize() const noexcept { return m_shouldRasterize; }
    void setShouldRasterize(bool rasterize) { m_shouldRasterize = rasterize; }
    Float rasterizationScale() const noexcept { return m_rasterizationScale; }
    void setRasterizationScale(Float scale) { m_rasterizationScale = scale; }
    const std::string& name() const noexcept { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Not owned (see LayerDelegate). Views set themselves.
    LayerDelegate* delegate() const noexcept { return m_delegate; }
    void setDelegate(LayerDelegate* delegate) noexcept { m_delegate = delegate; }

    // Layout. A layer marked as needing layout is laid out by layoutIfNeeded, or at the end of the
    // current main-loop turn when its tree is shown in a window (see Transaction).
    void setNeedsLayout();
    bool needsLayout() const noexcept { return m_needsLayout; }
    // Lays out the topmost of this layer and its superlayers that needs layout, then, top down,
    // every layer below it that needs layout, again as long as layouts mark layers. One call is one
    // pass, with the layoutIfNeeded calls that layouts make inside it: a pass lays out each layer at
    // most `maximumLayoutsPerPass` times. A layer marked again after that stays marked for the next
    // pass, and the pass sends one LayoutLoopReport.
    void layoutIfNeeded();
    static constexpr int maximumLayoutsPerPass = 100;
    // Places the sublayers: the default asks the delegate.
    virtual void layoutSublayers();

    // Drawing. The renderer draws a layer's own content through drawInContext.
    void setNeedsDisplay() noexcept { m_needsDisplay = true; }
    bool needsDisplay() const noexcept { return m_needsDisplay; }
    void displayIfNeeded();
    // Brings the content up to date: the default only clears the mark, since content is drawn when
    // the tree is rendered.
    virtual void display();
    // Draws the content in the layer's bounds space: the default asks the delegate.
    virtual void drawInContext(CoreGraphics::Context& context);

    // Animations, keyed; adding under a key in use replaces (stops) the one there. The model values
    // above never change by animation: inside an animating transaction (Transaction::begin with a
    // duration) a change of opacity, position, bounds, transform or background colour sets the model
    // value at once and adds an animation from the shown value to it.
    void addAnimation(std::shared_ptr<Animation> animation, const std::string& key);
    std::shared_ptr<Animation> animation(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // The animation's didStop learns `false` on the main queue.
    void removeAnimation(const std::string& key);
    void removeAllAnimations();

    // What is shown now: the model values, with each running animation's value at the main loop's
    // current time in place of its property's.
    struct Presentation {
        CoreGraphics::Rect bounds;
        CoreGraphics::Point position;
        Transform3D transform;
        Float opacity = 1;
        std::optional<CoreGraphics::Color> backgroundColor;
    };
    Presentation presentation() const;

    // Coordinates. A null layer stands for the root of this layer's tree. Layers of different trees
    // meet in the space their roots' positions are given in.
    CoreGraphics::Point convertPointTo(CoreGraphics::Point point, const Layer* layer) const;
    CoreGraphics::Point convertPointFrom(CoreGraphics::Point point, const Layer* layer) const;
    // The box that holds the converted corners.
    CoreGraphics::Rect convertRectTo(const CoreGraphics::Rect& rect, const Layer* layer) const;
    CoreGraphics::Rect convertRectFrom(const CoreGraphics::Rect& rect, const Layer* layer) const;
    CoreGraphics::Point convertPointToSuperlayerSpace(CoreGraphics::Point point) const;
    CoreGraphics::Point convertPointFromSuperlayerSpace(CoreGraphics::Point point) const;
    // Whether the point (in the layer's own space) lies in its bounds.
    bool contains(CoreGraphics::Point point) const noexcept { return m_bounds.contains(point); }

    // Whether this layer is the root of a tree shown on screen (a visible window's layer): its
    // layout then happens at the end of each main-loop turn that marked some layer of it.
    bool isContextRoot() const noexcept { return m_isContextRoot; }
    void setContextRoot(bool isRoot);

protected:
    Layer();

private:
    friend class Transaction;

    void attach(std::shared_ptr<Layer> layer, std::size_t index);
    std::size_t indexBeside(const Layer* layer, const Layer* sibling, std::size_t offset) const;
    void markSublayerNeedsLayout();
    void layoutTree();
    bool takeLayoutInPass();
    const Layer* root() const noexcept;
    CoreGraphics::Point anchorInBounds() const noexcept;
    AnimatableValue modelValue(const std::string& keyPath) const;
    void propertyWillChange(const char* keyPath, AnimatableValue newValue);
    void animationEnded(const std::shared_ptr<Animation>& animation);

    CoreGraphics::Rect m_bounds;
    CoreGraphics::Point m_position;
    CoreGraphics::Point m_anchorPoint { 0.5, 0.5 };
    Transform3D m_transform;

    std::weak_ptr<Layer> m_superlayer;
    std::vector<std::shared_ptr<Layer>> m_sublayers;

    bool m_isHidden = false;
    Float m_opacity = 1;
    std::optional<CoreGraphics::Color> m_backgroundColor;
    Float m_cornerRadius = 0;
    bool m_masksToBounds = false;
    Float m_borderWidth = 0;
    CoreGraphics::Color m_borderColor = CoreGraphics::Color::black();
    std::shared_ptr<Layer> m_mask;
    std::shared_ptr<const CoreGraphics::Bitmap> m_contents;
    ContentsGravity m_contentsGravity = ContentsGravity::resize;
    Float m_contentsScale = 1;
    bool m_shouldRasterize = false;
    Float m_rasterizationScale = 1;
    std::string m_name;
    LayerDelegate* m_delegate = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> m_animations;

    bool m_needsLayout = false;
    // The pass this layer was last laid out in, and how many times in it.
    std::uint64_t m_layoutPass = 0;
    int m_layoutsInPass = 0;
    // Some layer below needs layout: a layout pass looks below this one.
    bool m_sublayerNeedsLayout = false;
    bool m_needsDisplay = false;
    bool m_isContextRoot = false;
};

// What a layout pass tells the host when layouts keep marking layers (layouts that undo each other,
// or a layout that marks its own layer): the first layer of the pass that was marked again after its
// last layout of the pass. It stays marked for the next pass; the rest of the pass goes on. It goes
// to Swift::report (Platform/Swift/Diagnostics.h) with this as its detail and the message as its
// text.
struct LayoutLoopReport {
    std::shared_ptr<Layer> layer;
    std::string message;
};

} // namespace QuartzCore
