#pragma once

#include "Platform/CoreGraphics/AffineTransform.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/QuartzCore/Layer.h"
#include "Platform/QuartzCore/LayerDelegate.h"
#include "Platform/Swift/OptionSet.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"
#include "Platform/UIKit/Layout/LayoutGuide.h"
#include "Platform/UIKit/Views/Accessibility.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/Responder.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace UIKit {

class GestureRecognizer;
struct Touch;
class ViewController;
class Window;

// Raw values as the platform's (a bit set).
enum class ViewAnimationOptions : unsigned {
    none = 0,
    allowUserInteraction = 1u << 1,
    beginFromCurrentState = 1u << 2,
    repeat = 1u << 3,
    autoreverse = 1u << 4,
    curveEaseInOut = 0u << 16,
    curveEaseIn = 1u << 16,
    curveEaseOut = 2u << 16,
    curveLinear = 3u << 16,
    // The kind of a view transition (View::transition).
    transitionNone = 0u << 20,
    transitionFlipFromLeft = 1u << 20,
    transitionFlipFromRight = 2u << 20,
    transitionCurlUp = 3u << 20,
    transitionCurlDown = 4u << 20,
    transitionCrossDissolve = 5u << 20,
    transitionFlipFromTop = 6u << 20,
    transitionFlipFromBottom = 7u << 20,
};

// Raw values as the platform's (a bit set).
enum class AutoresizingMask : unsigned {
    none = 0,
    flexibleLeftMargin = 1u << 0,
    flexibleWidth = 1u << 1,
    flexibleRightMargin = 1u << 2,
    flexibleTopMargin = 1u << 3,
    flexibleHeight = 1u << 4,
    flexibleBottomMargin = 1u << 5,
};

} // namespace UIKit

template<> inline constexpr bool Swift::isOptionSet<UIKit::ViewAnimationOptions> = true;
template<> inline constexpr bool Swift::isOptionSet<UIKit::AutoresizingMask> = true;

namespace UIKit {

using Swift::contains;
using Swift::operator|;

// A rectangle of the interface, as the platform's view: backed by a layer, which holds its geometry
// and appearance and is what a renderer draws. Reference type (made by `create()` or a subclass's
// factory, always shared), main thread only, unlocked. Reads of a view's facts from other threads
// (the device facts do so) are safe only while nothing changes the view.
//
// Subclasses customise through the virtual hooks: layoutSubviews (place subviews), sizeThatFits and
// intrinsicContentSize (what size suits the content), draw (the content), traitCollectionDidChange,
// tintColorDidChange, and the move hooks (willMoveToSuperview ... willRemoveSubview). A subclass that
// needs a layer of its own kind (a shape layer, say) passes it to View's constructor.
class View : public Responder,
             public QuartzCore::LayerDelegate,
             public LayoutItem,
             public AccessibilityAttributes {
public:
    // A view's intrinsic size in a dimension where it has none.
    static constexpr CoreGraphics::Float noIntrinsicMetric = -1;

    static std::shared_ptr<View> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());
    ~View() override;

    const std::shared_ptr<QuartzCore::Layer>& layer() const noexcept { return m_layer; }

    // Geometry, kept by the layer: the centre is the layer's position and the transform its 2-D
    // transform, so frame, bounds, centre, anchor point and transform stay one description.
    CoreGraphics::Rect frame() const { return m_layer->frame(); }
    void setFrame(const CoreGraphics::Rect& frame) { m_layer->setFrame(frame); }
    const CoreGraphics::Rect& bounds() const noexcept { return m_layer->bounds(); }
    void setBounds(const CoreGraphics::Rect& bounds) { m_layer->setBounds(bounds); }
    CoreGraphics::Point center() const noexcept { return m_layer->position(); }
    void setCenter(CoreGraphics::Point center) { m_layer->setPosition(center); }
    CoreGraphics::AffineTransform transform() const noexcept { return m_layer->affineTransform(); }
    void setTransform(const CoreGraphics::AffineTransform& transform)
    {
        m_layer->setAffineTransform(transform);
    }

    // The hierarchy. Subviews are in back-to-front order; their layers are sublayers of this view's
    // layer in the same order. A view cannot go below itself: adding it, or one of its superviews,
    // to itself stops the program.
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const noexcept { return m_subviews; }
    // The window at the top of the view's tree (the view itself when it is one); none when the tree
    // has no window at its top.
    std::shared_ptr<Window> window() const;
    // At the end (frontmost); a subview already here moves to the end. A view of another superview
    // leaves it first.
    void addSubview(std::shared_ptr<View> view);
    // At that position among the subviews (past the end: at the end).
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    // Just below (behind) or above `sibling`; at the end when `sibling` is not a subview.
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    // Whether this view is `view` or lies below it.
    bool isDescendant(const View* view) const noexcept;

    // Appearance. Hidden and alpha are the layer's; the background colour is resolved for the view's
    // traits into the layer (again whenever they change).
    bool isHidden() const noexcept { return m_layer->isHidden(); }
    virtual void setHidden(bool hidden) { m_layer->setHidden(hidden); }
    CoreGraphics::Float alpha() const noexcept { return m_layer->opacity(); }
    void setAlpha(CoreGraphics::Float alpha) { m_layer->setOpacity(alpha); }
    const std::shared_ptr<Color>& backgroundColor() const noexcept { return m_backgroundColor; }
    void setBackgroundColor(std::shared_ptr<Color> color);
    // The view's own tint, else its superview's, else the system's blue.
    std::shared_ptr<Color> tintColor() const;
    // Null: inherit again.
    void setTintColor(std::shared_ptr<Color> color);
    bool clipsToBounds() const noexcept { return m_layer->masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer->setMasksToBounds(clips); }
    bool isUserInteractionEnabled() const noexcept { return m_isUserInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) noexcept { m_isUserInteractionEnabled = enabled; }
    // Kept as set: touches come one finger at a time here, so there is nothing to exclude.
    bool isExclusiveTouch() const noexcept { return m_isExclusiveTouch; }
    void setExclusiveTouch(bool exclusive) noexcept { m_isExclusiveTouch = exclusive; }
    // Kept as set for code that reads it back; frames are not resized from it.
    AutoresizingMask autoresizingMask() const noexcept { return m_autoresizingMask; }
    void setAutoresizingMask(AutoresizingMask mask) noexcept { m_autoresizingMask = mask; }

    // Layout: a view marked as needing layout has layoutSubviews called by the next layout pass
    // (layoutIfNeeded, or the end of the main-loop turn when it is in a visible window). A change of
    // the bounds' size marks the view; adding or removing a subview marks both views (but see
    // SubviewReturnScope).
    void setNeedsLayout() { m_layer->setNeedsLayout(); }
    bool needsLayout() const noexcept { return m_layer->needsLayout(); }
    void layoutIfNeeded() { m_layer->layoutIfNeeded(); }
    // Places the subviews. The base hands them to the installed layout engine, if any.
    virtual void layoutSubviews();

    // The size that suits the content within `size`; the base answers the current size.
    virtual CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const;
    // Resizes to sizeThatFits(current size), keeping the frame's top-left corner.
    void sizeToFit();
    // The content's own size; noIntrinsicMetric in a dimension without one (the base, in both).
    virtual CoreGraphics::Size intrinsicContentSize() const;
    // Subclasses call it when their intrinsic content size changed.
    void invalidateIntrinsicContentSize();

    // Traits: the view's own (set) traits where they are specified, else those of its superview, or
    // at the top of a tree those of the environment (the device's idiom and the main screen's scale).
    TraitCollection traitCollection() const;
    void setTraitCollection(const TraitCollection& traits);
    // The traits set on this view itself.
    const TraitCollection& ownTraitCollection() const noexcept { return m_traits; }
    // What the view inherits (the traits and the tint that it and its superviews set), as a number:
    // views with equal numbers inherit the same, and a view's number changes whenever what it
    // inherits does (a set of traits or tint at or above it, a move to a superview that passes on
    // something else). A view that sets nothing has its superview's number, or 0 without one. The
    // device's, the screen's and the application's facts are read afresh and have no part in it.
    std::uint64_t environmentGeneration() const noexcept { return m_environmentGeneration; }
    // After the traits of this view changed, with the ones before.
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) { }
    // After tintColor() changed.
    virtual void tintColorDidChange() { }

    // While one lives, a subview that leaves `superview` and is added to it again before the scope
    // ends costs no trait or tint work: leaving and coming back change neither, so nothing is
    // compared and neither traitCollectionDidChange nor tintColorDidChange is called (a reload that
    // takes every cell out of its container and puts it back). What a view out of the superview
    // would have been told on leaving it is told as soon as it can matter: when it goes to another
    // superview, when anything changes the environment of its tree or of `superview` (a move of a
    // view there or above, a set of traits or tint), and at the latest when the scope ends. While
    // out, a view's traitCollection() and tintColor() are those of a view without a superview, as
    // ever; its move hooks are called as ever. A view that comes back is not marked for layout (the
    // superview is): what it lays out from is as it was, and what changed it while it was out asked
    // for layout itself. Scopes nest. Main thread only, as views are.
    class SubviewReturnScope {
    public:
        explicit SubviewReturnScope(View& superview);
        ~SubviewReturnScope();
        SubviewReturnScope(const SubviewReturnScope&) = delete;
        SubviewReturnScope& operator=(const SubviewReturnScope&) = delete;

    private:
        friend class View;
        // Tells each view out of the superview, and forgets them.
        void tellAll();
        // Tells one view that left the superview what it would have been told then.
        void tell(View& away);

        std::shared_ptr<View> m_superview;
        // The subviews that left the superview, in the order they left (with views that came back
        // or were told since); those still away and not told name this scope as their m_awayFrom.
        std::vector<std::weak_ptr<View>> m_leavingOrder;
        SubviewReturnScope* m_outer;
    };

    // The part of the view that bars, notches and rounded corners leave free, as the host sets it.
    const EdgeInsets& safeAreaInsets() const noexcept { return m_safeAreaInsets; }
    void setSafeAreaInsets(const EdgeInsets& insets);

    // Constraint layout. A view that translates its autoresizing mask into constraints (the default)
    // keeps the frame it is given, and constraints see that frame; one that does not gets its frame
    // from the active constraints in the layout pass of its superview.
    bool translatesAutoresizingMaskIntoConstraints() const noexcept { return m_translatesAutoresizingMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // The active constraints installed on this view (it is their items' nearest common ancestor).
    LayoutConstraintList constraints() const; // in the order they were activated
    // The view's own guides, made on first use: the bounds less the safe-area insets, then less the
    // layout margins too, and the readable part of the layout margins' guide.
    const std::shared_ptr<LayoutGuide>& safeAreaLayoutGuide() const;
    const std::shared_ptr<LayoutGuide>& layoutMarginsGuide() const;
    const std::shared_ptr<LayoutGuide>& readableContentGuide() const;
    // 8 points on every side unless set.
    const EdgeInsets& layoutMargins() const noexcept { return m_layoutMargins; }
    void setLayoutMargins(const EdgeInsets& margins);
    // Whether the margins' guides start inside the safe area (true) or at the bounds.
    bool insetsLayoutMarginsFromSafeArea() const noexcept { return m_insetsLayoutMarginsFromSafeArea; }
    void setInsetsLayoutMarginsFromSafeArea(bool insets);
    // Guides added by code, in the order added. A guide of another view leaves it first.
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const noexcept { return m_layoutGuides; }
    void addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    // How strongly the view keeps to its intrinsic content size: hugging against growing (250 by
    // default), compression resistance against shrinking (750).
    LayoutPriority contentHuggingPriority(LayoutConstraintAxis axis) const noexcept;
    void setContentHuggingPriority(LayoutPriority priority, LayoutConstraintAxis axis);
    LayoutPriority contentCompressionResistancePriority(LayoutConstraintAxis axis) const noexcept;
    void setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintAxis axis);

    std::shared_ptr<View> layoutContainer() const override { return superview(); }
    const View* layoutView() const noexcept override { return this; }
    std::string layoutDescription() const override;

    // Coordinates: from this view's bounds space to `view`'s and back. A null view stands for the
    // window (or, outside a window, the top of the tree).
    CoreGraphics::Point convertPointTo(CoreGraphics::Point point, const View* view) const;
    CoreGraphics::Point convertPointFrom(CoreGraphics::Point point, const View* view) const;
    CoreGraphics::Rect convertRectTo(const CoreGraphics::Rect& rect, const View* view) const;
    CoreGraphics::Rect convertRectFrom(const CoreGraphics::Rect& rect, const View* view) const;

    // The frontmost visible, interactive view at the point (in this view's space), this view
    // included; none when the point is outside or the view takes no touches. The base walks a tree
    // of any depth by one loop: asked for a subview, it carries on below it itself when the
    // subview's hitTest comes to the base. So an override decides for its own view (returning a view
    // or none) or returns what View::hitTest gives unchanged, as Control's does; it does not inspect
    // that answer, which the enclosing loop settles.
    virtual std::shared_ptr<View> hitTest(CoreGraphics::Point point);
    virtual bool pointInside(CoreGraphics::Point point) const;

    // Gesture recognizers see the touches that hit this view or a view below it (see
    // GestureRecognizer). A recognizer of another view leaves it first.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const noexcept
    {
        return m_gestureRecognizers;
    }

    // Block animations on the main loop's clock: `animations` runs at once, so every model value it
    // sets is in place on return; each animatable layer property it changed (frame, bounds, centre,
    // transform, alpha, background colour) shows its way there over the duration. `completion` runs
    // on the main thread once all of them stopped: true when they ran to their end, false when one
    // was removed first; a repeating animation never completes by itself. Without a change (or a
    // duration of 0) the completion runs on the next main-loop turn, finished.
    static void animate(double duration, double delay, ViewAnimationOptions options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = nullptr);
    static void animate(double duration, const std::function<void()>& animations,
        std::function<void(bool finished)> completion = nullptr);
    // A transition of `view`'s content: the animations run as one animation of `duration` with the
    // options' curve (the transition kind is not drawn here); the completion runs when it ended.
    static void transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // Draws the content in the current graphics context, in the bounds space; the base draws
    // nothing (background and border are the layer's).
    virtual void draw(CoreGraphics::Rect rect);
    void setNeedsDisplay() noexcept { m_layer->setNeedsDisplay(); }

    // The touches of a sequence that began in this view (see TouchSequence), after its gesture
    // recognizers saw them; a recognizer that recognises and cancels touches in view ends them with
    // touchesCancelled. The base ignores them.
    virtual void touchesBegan(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesMoved(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesEnded(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesCancelled(const std::vector<Touch>& /*touches*/) { }

    // The owning view controller when this is a controller's view, else the superview.
    std::shared_ptr<Responder> next() const override;

    // Move hooks, in the platform's order: willMoveToSuperview, willMoveToWindow (for every view of
    // the moving tree), the move, didMoveToWindow (likewise), didMoveToSuperview, then the new
    // superview's didAddSubview. The old superview's willRemoveSubview comes first.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& /*newSuperview*/) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(const std::shared_ptr<Window>& /*newWindow*/) { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(const std::shared_ptr<View>& /*subview*/) { }
    virtual void willRemoveSubview(const std::shared_ptr<View>& /*subview*/) { }

    // The layer's delegate: its layout runs layoutSubviews (with the owning controller's will- and
    // did-layout hooks around it); its drawing runs draw with the context made current.
    void layoutSublayersOfLayer(QuartzCore::Layer& layer) override;
    void layerGeometryDidChange(QuartzCore::Layer& layer) override;
    void drawLayerInContext(QuartzCore::Layer& layer, CoreGraphics::Context& context) override;

protected:
    // `layer` null: a plain layer.
    explicit View(CoreGraphics::Rect frame, std::shared_ptr<QuartzCore::Layer> layer = nullptr);
    // A view made from an archive starts as a view with a zero frame; subclasses read their keys.
    explicit View(Foundation::KeyedUnarchiver& coder);

    std::shared_ptr<View> sharedView() const;
    static void releaseOneAtATime(std::vector<std::shared_ptr<View>>& views);

private:
    friend class ViewController;
    friend class ConstraintLayoutEngine;
    friend class Window;
    struct EnvironmentSnapshot;

    void attachSubview(std::shared_ptr<View> view, std::size_t index);
    void moveSubview(const std::shared_ptr<View>& view, std::size_t index);
    std::size_t indexBeside(const View* view, const View* sibling, std::size_t offset) const;
    void placeLayer(const std::shared_ptr<View>& view, std::size_t index);
    // Whether the base hit test takes the point here: visible, interactive and inside.
    bool takesHit(CoreGraphics::Point point) const;
    void forEachInTree(const std::function<void(View&)>& tell);
    void notifyWillMoveToWindow(const std::shared_ptr<Window>& newWindow);
    void notifyDidMoveToWindow();
    std::vector<EnvironmentSnapshot> environment() const;
    // The part of environment() that a move below `superview` can change.
    std::vector<EnvironmentSnapshot> environmentUnder(const View& superview) const;
    static void environmentDidChange(const std::vector<EnvironmentSnapshot>& before);
    // Before the environment of `view`'s tree changes: the views out of a superview in a return
    // scope that could have heard otherwise are told (see SubviewReturnScope); those of scopes in
    // the tree only when `treeChanges` (what the tree inherits will differ).
    static void tellAwayViewsBefore(const View& view, bool treeChanges = true);
    static void tellAwayTreeOf(const View& view);
    // After the superview, the own traits or the own tint changed: the inherited facts below.
    void inheritanceDidChange();
    struct Inherited {
        TraitCollection traits;
        std::shared_ptr<Color> tint;
    };
    // The traits and tint the view would inherit under `superview` (null: none).
    Inherited inheritedUnder(const View* superview) const;
    // Whether they are those it inherits now (then nothing below it would change).
    bool wouldInheritTheSameUnder(const View* superview) const;
    // The window a view under `superview` (null: none) is in.
    static std::shared_ptr<Window> inheritedWindowUnder(const std::shared_ptr<View>& superview);
    void applyBackgroundColor();

    std::shared_ptr<QuartzCore::Layer> m_layer;
    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<ViewController> m_viewController;
    std::shared_ptr<Color> m_backgroundColor;
    std::shared_ptr<Color> m_tintColor;
    TraitCollection m_traits;
    // What the view inherits, kept with every move and set so that reading it walks nothing: the
    // traits its superviews and it specify (over the environment's when read), the nearest tint
    // set at or above it (none: the system's), the nearest window above it.
    TraitCollection m_inheritedTraits;
    std::shared_ptr<Color> m_inheritedTint;
    std::weak_ptr<Window> m_inheritedWindow;
    // See environmentGeneration(); whether the view sets traits or a tint of its own.
    std::uint64_t m_environmentGeneration = 0;
    bool m_setsEnvironment = false;
    // Set by Window's constructor: whether this view is a window (asked on every move).
    bool m_isWindow = false;
    // The return scope this view left the superview of, while it has not come back nor been told.
    SubviewReturnScope* m_awayFrom = nullptr;
    EdgeInsets m_safeAreaInsets;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    bool m_isUserInteractionEnabled = true;
    bool m_isExclusiveTouch = false;
    AutoresizingMask m_autoresizingMask = AutoresizingMask::none;

    std::shared_ptr<LayoutGuide>& ownGuide(LayoutGuide::Kind kind) const;
    bool m_translatesAutoresizingMask = true;
    std::map<std::uint64_t, std::shared_ptr<LayoutConstraint>> m_constraints; // by order of activation
    bool m_inConstraintLayout = false; // the constraint layout has a record of this view
    mutable std::shared_ptr<LayoutGuide> m_ownGuides[3];
    std::vector<std::shared_ptr<LayoutGuide>> m_layoutGuides;
    EdgeInsets m_layoutMargins { 8, 8, 8, 8 };
    bool m_insetsLayoutMarginsFromSafeArea = true;
    LayoutPriority m_contentPriorities[4] { LayoutPriority(250), LayoutPriority(250), LayoutPriority(750),
        LayoutPriority(750) };
};

} // namespace UIKit
