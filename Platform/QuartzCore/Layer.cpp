/*
 * Keeps a tree of layers with their geometry, animations, sublayers and masks. The animatable
 * setters store the model value at once, but first let propertyWillChange ask Transaction for an
 * implicit animation; presentation() lays running animations over the model values. Changes that
 * need layout set marks that climb towards the top of the tree, where Transaction is told, and
 * layoutIfNeeded later walks down and clears them. Sublayers and masks are held by shared
 * pointers, superlayers weakly. The state of the layout pass is one unguarded global, so layout
 * belongs on a single thread.
 */
#include "Platform/QuartzCore/Layer.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/QuartzCore/LayerDelegate.h"
#include "Platform/QuartzCore/Transaction.h"
#include "Platform/Swift/Diagnostics.h"
#include "Platform/Swift/FatalError.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>

namespace QuartzCore {

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

// The pass under way (0: none) and whether it has reported a loop; the layoutIfNeeded calls that
// layouts make belong to the pass they are made in.
struct LayoutPass {
    std::uint64_t current = 0;
    // Numbers the passes upward from 1, so that 0 can mean none and a layer's count left from an
    // earlier pass is recognised.
    std::uint64_t last = 0;
    bool reported = false;
    std::vector<std::weak_ptr<Layer>> refused; // marked again after their share of the pass
};
LayoutPass s_layoutPass;

// How many layers have a mask: while none has, adding a sublayer cannot make a mask cycle.
std::atomic<std::ptrdiff_t> s_maskedLayers = 0;

// Refused input goes out as "Warning: <message>".
void report(LayerReport layerReport)
{
    std::string text = "Warning: " + layerReport.message;
    Swift::report({ std::move(text), std::move(layerReport) });
}

bool isFinite(const Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width)
        && std::isfinite(rect.size.height);
}

bool isFinite(Point point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

std::string text(const Rect& rect)
{
    std::ostringstream out;
    out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
        << rect.size.height << ")";
    return out.str();
}

void reportGeometry(const Layer& layer, const char* what, const std::string& value)
{
    report({ LayerReport::Kind::nonFiniteGeometry, &layer,
        std::string("Invalid layer ") + what + " " + value + " (not finite) ignored" });
}

} // namespace

// Ownership has to be shared from the start: attaching sublayers and queuing an animation's end
// use weak_from_this(), and removal uses shared_from_this(), which throws for a layer that no
// shared pointer owns.
std::shared_ptr<Layer> Layer::create()
{
    return std::shared_ptr<Layer>(new Layer());
}

Layer::Layer() = default;

Layer::~Layer()
{
    if (m_mask)
        --s_maskedLayers;
    removeAllAnimations();
    for (const auto& sublayer : m_sublayers)
        sublayer->m_superlayer.reset();
    if (m_isContextRoot)
        Transaction::removeContextRoot(*this);
    // A tree is taken down one layer at a time, never by a recursion as deep as the tree.
    thread_local std::vector<std::shared_ptr<Layer>>* releasing = nullptr;
    if (m_mask)
        m_sublayers.push_back(std::move(m_mask));
    // Set while an outer destructor on this thread is in its loop: this layer hands its children
    // to that list and returns. For a chain A, B, C, A's loop releases B, B passes C up, and A's
    // loop then releases C.
    if (releasing) {
        std::move(m_sublayers.begin(), m_sublayers.end(), std::back_inserter(*releasing));
        m_sublayers.clear();
        return;
    }
    std::vector<std::shared_ptr<Layer>> pending = std::move(m_sublayers);
    m_sublayers.clear();
    releasing = &pending;
    while (!pending.empty()) {
        // Moved out before the pop because releasing the layer may append its children to
        // `pending`, which must not be in the middle of a change.
        auto last = std::move(pending.back());
        pending.pop_back();
        last.reset();
    }
    releasing = nullptr;
}

void Layer::setBounds(const Rect& bounds)
{
    if (!isFinite(bounds))
        return reportGeometry(*this, "bounds", text(bounds));
    propertyWillChange(KeyPath::bounds, bounds);
    bool resized = bounds.size != m_bounds.size;
    m_bounds = bounds;
    if (resized)
        setNeedsLayout();
    if (m_delegate)
        m_delegate->layerGeometryDidChange(*this);
}

Point Layer::anchorInBounds() const noexcept
{
    return { m_bounds.origin.x + m_anchorPoint.x * m_bounds.size.width,
        m_bounds.origin.y + m_anchorPoint.y * m_bounds.size.height };
}

Rect Layer::frame() const
{
    const Size& size = m_bounds.size;
    // The bounds' corner as seen from the anchor point, which the transform turns about and the
    // position places. With size 100 x 50, anchor (0.5, 0.5) and position (200, 100), the offset
    // is (-50, -25) and the frame (150, 75, 100, 50).
    Point offset { -m_anchorPoint.x * size.width, -m_anchorPoint.y * size.height };
    if (m_transform.isIdentity())
        return Rect { m_position.x + offset.x, m_position.y + offset.y, size.width, size.height }
            .standardized();
    Point corners[4] = { m_transform.apply(offset), m_transform.apply({ offset.x + size.width, offset.y }),
        m_transform.apply({ offset.x, offset.y + size.height }),
        m_transform.apply({ offset.x + size.width, offset.y + size.height }) };
    return Rect::boundingBox(corners).offsetBy(m_position.x, m_position.y);
}

void Layer::setFrame(const Rect& requested)
{
    Rect frame = requested.standardized();
    if (!isFinite(frame))
        return reportGeometry(*this, "frame", text(requested));
    if (m_transform.isIdentity()) {
        Point position { frame.origin.x + m_anchorPoint.x * frame.size.width,
            frame.origin.y + m_anchorPoint.y * frame.size.height };
        // Finite input can still overflow in the sum above; checking before either setter means a
        // refused frame changes neither bounds nor position.
        if (!isFinite(position))
            return reportGeometry(*this, "frame", text(requested));
        setBounds({ m_bounds.origin, frame.size });
        setPosition(position);
        return;
    }
    Size size = m_bounds.size;
    auto affine = m_transform.affineTransform();
    bool invertible = affine.a * affine.d - affine.b * affine.c != 0;
    // An unchanged frame size keeps the bounds size, so that moving a rotated layer does not
    // resize it through its bounding box. Without an inverse the size stays too, and just the
    // position changes.
    if (invertible && frame.size != this->frame().size) {
        auto linear = affine;
        // Translation has no bearing on size. With a scale of 2, a frame of 200 x 100 gives bounds
        // of 100 x 50.
        linear.tx = linear.ty = 0;
        size = Rect { 0, 0, frame.size.width, frame.size.height }.applying(linear.inverted()).size;
    }
    // The frame's centre is where the bounds' centre lands.
    Point centre
        = m_transform.apply({ (0.5 - m_anchorPoint.x) * size.width, (0.5 - m_anchorPoint.y) * size.height });
    // `centre` is an offset from the position, so taking it from the frame's middle gives the
    // position. With anchor (0, 0), size 100 x 50 and scale 2 it is (100, 50), and the frame (0,
    // 0, 200, 100) puts the position at (0, 0).
    Point position { frame.midX() - centre.x, frame.midY() - centre.y };
    if (!isFinite(Rect { m_bounds.origin, size }) || !isFinite(position))
        return reportGeometry(*this, "frame", text(requested));
    setBounds({ m_bounds.origin, size });
    setPosition(position);
}

void Layer::setPosition(Point position)
{
    if (!isFinite(position)) {
        std::ostringstream value;
        value << "(" << position.x << ", " << position.y << ")";
        return reportGeometry(*this, "position", value.str());
    }
    propertyWillChange(KeyPath::position, position);
    m_position = position;
    if (m_delegate)
        m_delegate->layerGeometryDidChange(*this);
}

void Layer::setAnchorPoint(Point anchorPoint)
{
    m_anchorPoint = anchorPoint;
    if (m_delegate)
        m_delegate->layerGeometryDidChange(*this);
}

void Layer::setTransform(const Transform3D& transform)
{
    propertyWillChange(KeyPath::transform, transform);
    m_transform = transform;
}

void Layer::setOpacity(Float opacity)
{
    propertyWillChange(KeyPath::opacity, opacity);
    m_opacity = opacity;
}

void Layer::setBackgroundColor(std::optional<CoreGraphics::Color> color)
{
    propertyWillChange(KeyPath::backgroundColor, color);
    m_backgroundColor = color;
}

// A key path that matches none of the four tests yields the opacity, so a new animatable property
// needs its own branch here.
AnimatableValue Layer::modelValue(const std::string& keyPath) const
{
    if (keyPath == KeyPath::position)
        return m_position;
    if (keyPath == KeyPath::bounds)
        return m_bounds;
    if (keyPath == KeyPath::transform)
        return m_transform;
    if (keyPath == KeyPath::backgroundColor)
        return m_backgroundColor;
    return m_opacity;
}

// The setters call this before they store the value, because it reads the old one. The animation
// starts from what is shown: if opacity is half-way from 0 to 1 under linear timing and is set to
// 0, the new one runs from 0.5 to 0. A running animation is found by the key path used as its key;
// one added under another key is not considered.
void Layer::propertyWillChange(const char* keyPath, AnimatableValue newValue)
{
    if (!Transaction::isAnimating())
        return;
    AnimatableValue shown = modelValue(keyPath);
    if (auto running = animation(keyPath))
        shown = running->valueAt(Dispatch::Clock::now());
    if (shown == newValue)
        return;
    Transaction::addImplicitAnimation(*this, keyPath, shown, newValue);
}

void Layer::addAnimation(std::shared_ptr<Animation> animation, const std::string& key)
{
    if (!animation)
        return;
    removeAnimation(key);
    // Fixed in the animation itself, so that valueAt and endTime count from the same moment; left
    // unset, both would slide along with the clock.
    if (!animation->beginTime)
        animation->beginTime = Dispatch::Clock::now();
    m_animations.emplace_back(key, animation);
    if (animation->repeats)
        return;
    // Weak on both sides, so a pending timer keeps neither the layer nor a removed animation
    // alive.
    std::weak_ptr<Layer> weakLayer = weak_from_this();
    std::weak_ptr<Animation> weakAnimation = animation;
    Dispatch::Queue::main()->asyncAfter(animation->endTime(), [weakLayer, weakAnimation] {
        auto layer = weakLayer.lock();
        auto ended = weakAnimation.lock();
        if (layer && ended)
            layer->animationEnded(ended);
    });
}

// Looks for the animation object, not its key: when a replacement has taken the key, the old timer
// finds nothing and leaves the replacement running.
void Layer::animationEnded(const std::shared_ptr<Animation>& animation)
{
    auto found = std::find_if(m_animations.begin(), m_animations.end(),
        [&](const auto& entry) { return entry.second == animation; });
    if (found == m_animations.end())
        return;
    m_animations.erase(found);
    // The entry is erased first, so the callback sees the layer without it and may add another
    // under the same key; emptying didStop keeps it from being called twice.
    if (animation->didStop)
        std::exchange(animation->didStop, nullptr)(true);
}

std::shared_ptr<Animation> Layer::animation(const std::string& key) const
{
    for (const auto& [name, animation] : m_animations) {
        if (name == key)
            return animation;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_animations)
        keys.push_back(entry.first);
    return keys;
}

namespace {

// The callback is queued, not run inside the caller's change to the layer, which matters most when
// the caller is the destructor. Taking the function out of the animation keeps a later stop from
// calling it again.
void stopUnfinished(const std::shared_ptr<Animation>& animation)
{
    if (!animation->didStop)
        return;
    Dispatch::Queue::main()->async([stop = std::exchange(animation->didStop, nullptr)] { stop(false); });
}

} // namespace

void Layer::removeAnimation(const std::string& key)
{
    auto found = std::find_if(
        m_animations.begin(), m_animations.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == m_animations.end())
        return;
    auto animation = std::move(found->second);
    m_animations.erase(found);
    stopUnfinished(animation);
}

void Layer::removeAllAnimations()
{
    auto animations = std::move(m_animations);
    m_animations.clear();
    for (const auto& entry : animations)
        stopUnfinished(entry.second);
}

Layer::Presentation Layer::presentation() const
{
    Presentation shown { m_bounds, m_position, m_transform, m_opacity, m_backgroundColor };
    auto now = Dispatch::Clock::now();
    // Applied in the order they were added, so of two animations on one key path the later wins. A
    // value whose type does not fit its path is skipped.
    for (const auto& [key, animation] : m_animations) {
        auto value = animation->valueAt(now);
        const auto& path = animation->keyPath;
        if (path == KeyPath::position && std::holds_alternative<Point>(value))
            shown.position = std::get<Point>(value);
        else if (path == KeyPath::bounds && std::holds_alternative<Rect>(value))
            shown.bounds = std::get<Rect>(value);
        else if (path == KeyPath::transform && std::holds_alternative<Transform3D>(value))
            shown.transform = std::get<Transform3D>(value);
        else if (path == KeyPath::opacity && std::holds_alternative<Float>(value))
            shown.opacity = std::get<Float>(value);
        else if (path == KeyPath::backgroundColor
            && std::holds_alternative<std::optional<CoreGraphics::Color>>(value))
            shown.backgroundColor = std::get<std::optional<CoreGraphics::Color>>(value);
    }
    return shown;
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    attach(std::move(layer), m_sublayers.size() + 1);
}

// `index` counts the places left after the layer has been taken out of its present superlayer. In
// A, B, C, inserting A at 1 gives B, A, C.
void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index)
{
    attach(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling)
{
    // `layer` is copied, not moved: arguments are evaluated in no fixed order, and a move might
    // empty it before get().
    attach(layer, indexBeside(layer.get(), sibling, 0));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling)
{
    attach(layer, indexBeside(layer.get(), sibling, 1));
}

// Where `layer` goes to sit just below (offset 0) or above (offset 1) `sibling`, counted once it has
// left its place here; the end when `sibling` is not another sublayer.
std::size_t Layer::indexBeside(const Layer* layer, const Layer* sibling, std::size_t offset) const
{
    auto found
        = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const std::shared_ptr<Layer>& sublayer) {
              return sublayer.get() == sibling && sibling != layer;
          });
    if (found == m_sublayers.end())
        return m_sublayers.size() + 1;
    std::size_t index = static_cast<std::size_t>(found - m_sublayers.begin()) + offset;
    // Leaving its old place shifts what follows down by one. In A, B, C, moving A above C gives 2
    // + 1 = 3, less 1 for A itself, so A goes in at 2 of B, C: B, C, A.
    bool before = std::any_of(
        m_sublayers.begin(), found, [&](const auto& sublayer) { return sublayer.get() == layer; });
    return before ? index - 1 : index;
}

// The four insertion methods end here. The checks come before the first change, so a refused layer
// keeps its old superlayer. A ring of sublayers is a fatal error, while a mask cycle is reported
// and the call dropped; null does nothing.
void Layer::attach(std::shared_ptr<Layer> layer, std::size_t index)
{
    if (!layer)
        return;
    // Only a layer with sublayers has layers below it to check.
    if (layer.get() == this || (!layer->m_sublayers.empty() && isDescendant(layer.get())))
        Swift::fatalError("A layer cannot be added below itself or below one of its own sublayers");
    if (s_maskedLayers > 0 && isReachableFrom(*layer)) {
        report({ LayerReport::Kind::maskCycle, this,
            "A layer cannot be added below a layer that it masks (a mask cycle); it is not added" });
        return;
    }
    layer->removeFromSuperlayer();
    // Trimmed after the removal, because that may have shortened this very list.
    index = std::min(index, m_sublayers.size());
    layer->m_superlayer = weak_from_this();
    // Read before `layer` is moved into the list. Marks made while it was detached stopped at the
    // top of its own tree, so they have to be carried up from here.
    bool dirty = layer->m_needsLayout || layer->m_sublayerNeedsLayout;
    m_sublayers.insert(m_sublayers.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    if (dirty)
        markSublayerNeedsLayout();
    setNeedsLayout();
}

void Layer::removeFromSuperlayer()
{
    auto superlayer = m_superlayer.lock();
    if (!superlayer)
        return;
    // Keeps this layer alive: the erase below may drop the last other owner.
    auto self = shared_from_this();
    // A layer is a sublayer once; searched from the end, where layers are usually added and removed.
    auto& siblings = superlayer->m_sublayers;
    if (auto found = std::find(siblings.rbegin(), siblings.rend(), self); found != siblings.rend())
        siblings.erase(std::next(found).base());
    m_superlayer.reset();
    superlayer->setNeedsLayout();
    // A shown root that leaves marked is laid out at the end of the turn, as if marked now: marks
    // below it stop at it and no longer reach a root.
    if (m_isContextRoot && (m_needsLayout || m_sublayerNeedsLayout))
        Transaction::layerNeedsCommit(*this);
}

bool Layer::isDescendant(const Layer* ancestor) const noexcept
{
    for (const Layer* layer = this; layer; layer = layer->m_superlayer.lock().get()) {
        if (layer == ancestor)
            return true;
    }
    return false;
}

CoreGraphics::Rect Layer::contentsPlacement(const CoreGraphics::Rect& bounds) const noexcept
{
    if (!m_contents || m_contents->width == 0 || m_contents->height == 0)
        return CoreGraphics::Rect::zero();
    Float scale = m_contentsScale > 0 ? m_contentsScale : 1;
    Float width = Float(m_contents->width) / scale;
    Float height = Float(m_contents->height) / scale;
    const auto& [origin, size] = bounds;
    switch (m_contentsGravity) {
    case ContentsGravity::resize:
        return bounds;
    case ContentsGravity::resizeAspect:
    case ContentsGravity::resizeAspectFill: {
        // The smaller factor fits the contents inside, the larger covers the bounds. For 100 x 50
        // in bounds of 100 x 100 the factors are 1 and 2: resizeAspect gives 100 x 50,
        // resizeAspectFill 200 x 100.
        Float across = size.width / width;
        Float down = size.height / height;
        Float factor = m_contentsGravity == ContentsGravity::resizeAspect ? std::min(across, down)
                                                                          : std::max(across, down);
        width *= factor;
        height *= factor;
        break;
    }
    case ContentsGravity::center:
    case ContentsGravity::top:
    case ContentsGravity::bottom:
    case ContentsGravity::left:
    case ContentsGravity::right:
    case ContentsGravity::topLeft:
    case ContentsGravity::topRight:
    case ContentsGravity::bottomLeft:
    case ContentsGravity::bottomRight:
        break;
    }
    // Left, middle or right; top, middle or bottom.
    int column = 1;
    int row = 1;
    switch (m_contentsGravity) {
    case ContentsGravity::left:
    case ContentsGravity::topLeft:
    case ContentsGravity::bottomLeft:
        column = 0;
        break;
    case ContentsGravity::right:
    case ContentsGravity::topRight:
    case ContentsGravity::bottomRight:
        column = 2;
        break;
    case ContentsGravity::center:
    case ContentsGravity::top:
    case ContentsGravity::bottom:
    case ContentsGravity::resize:
    case ContentsGravity::resizeAspect:
    case ContentsGravity::resizeAspectFill:
        break;
    }
    switch (m_contentsGravity) {
    case ContentsGravity::top:
    case ContentsGravity::topLeft:
    case ContentsGravity::topRight:
        row = 0;
        break;
    case ContentsGravity::bottom:
    case ContentsGravity::bottomLeft:
    case ContentsGravity::bottomRight:
        row = 2;
        break;
    case ContentsGravity::center:
    case ContentsGravity::left:
    case ContentsGravity::right:
    case ContentsGravity::resize:
    case ContentsGravity::resizeAspect:
    case ContentsGravity::resizeAspectFill:
        break;
    }
    // Column and row 0, 1 and 2 put none, half and all of the free space before the contents. That
    // space is negative for contents larger than the bounds: centred, a width of 200 in 100 starts
    // 50 before the origin. Multiplying first keeps the halving in floating point.
    return { { origin.x + (size.width - width) * column / 2, origin.y + (size.height - height) * row / 2 },
        { width, height } };
}

// Whether this layer is reached from `from` through sublayers and masks.
bool Layer::isReachableFrom(const Layer& from) const
{
    // An explicit stack, so a deep tree does not use up the call stack; `seen` keeps a layer met
    // by two routes from being searched twice.
    std::vector<const Layer*> pending { &from };
    std::unordered_set<const Layer*> seen;
    while (!pending.empty()) {
        const Layer* layer = pending.back();
        pending.pop_back();
        if (layer == this)
            return true;
        if (!seen.insert(layer).second)
            continue;
        for (const auto& sublayer : layer->m_sublayers)
            pending.push_back(sublayer.get());
        if (layer->m_mask)
            pending.push_back(layer->m_mask.get());
    }
    return false;
}

void Layer::setMask(std::shared_ptr<Layer> mask)
{
    // Through its superlayers this layer reaches its root's tree as well; a mask there (one of
    // them) would draw this layer inside its own mask.
    if (mask && (isReachableFrom(*mask) || isDescendant(mask.get()))) {
        report({ LayerReport::Kind::maskCycle, this,
            mask.get() == this ? "A layer cannot be its own mask; the mask is not set"
                               : "A layer cannot be masked by a layer that it masks or that holds it (a mask "
                                 "cycle); the mask is not set" });
        return;
    }
    if (mask)
        mask->removeFromSuperlayer();
    // The count changes when a mask appears or goes, not when one replaces another; the destructor
    // takes off a mask still set.
    if (bool(mask) != bool(m_mask))
        s_maskedLayers += mask ? 1 : -1;
    m_mask = std::move(mask);
}

const Layer* Layer::root() const noexcept
{
    const Layer* layer = this;
    while (auto superlayer = layer->m_superlayer.lock())
        layer = superlayer.get();
    return layer;
}

// Marks this layer and then the chain above it, so that a walk from the top finds its way down.
// Without a superlayer there is no chain, and Transaction is told directly.
void Layer::setNeedsLayout()
{
    m_needsLayout = true;
    if (auto superlayer = m_superlayer.lock())
        superlayer->markSublayerNeedsLayout();
    else
        Transaction::layerNeedsCommit(*this);
}

// A marked layer's superlayers are marked too, or are being laid out and look below it: a pass
// clears the marks from the top down and then lays out what is marked below. So the walk up ends at
// the first marked layer, and building a tree as deep as it has layers stays linear.
void Layer::markSublayerNeedsLayout()
{
    Layer* layer = this;
    for (;;) {
        if (layer->m_sublayerNeedsLayout)
            return;
        layer->m_sublayerNeedsLayout = true;
        auto superlayer = layer->m_superlayer.lock();
        if (!superlayer)
            break;
        layer = superlayer.get();
    }
    // Reached when no layer on the way up was marked, so repeated marks below do not notify
    // Transaction again and again.
    Transaction::layerNeedsCommit(*layer);
}

void Layer::layoutIfNeeded()
{
    // Starts from the highest superlayer marked for its own layout, since that layout may resize
    // or move what lies below; an unmarked superlayer on the way does not end the search.
    Layer* top = this;
    for (auto layer = m_superlayer.lock(); layer; layer = layer->m_superlayer.lock()) {
        if (layer->m_needsLayout)
            top = layer.get();
    }
    // A call from inside a layout joins the pass under way, so its layouts count against the same
    // shares and a loop through nested calls still ends.
    if (s_layoutPass.current != 0) {
        top->layoutTree();
        return;
    }
    s_layoutPass.current = ++s_layoutPass.last;
    s_layoutPass.reported = false;
    // Closes the pass even when a layout throws; otherwise later calls would take themselves for
    // nested ones.
    struct End {
        ~End() { s_layoutPass.current = 0; }
    } end;
    top->layoutTree();
    // What the pass refused is marked again up its chain, so that the next pass finds it.
    auto refused = std::move(s_layoutPass.refused);
    s_layoutPass.refused.clear();
    s_layoutPass.current = 0;
    // A refused layer has kept its own mark, but the walk cleared the marks above it, so they are
    // set anew. One that is gone or no longer marked is passed over.
    for (const auto& weak : refused) {
        if (auto layer = weak.lock(); layer && layer->m_needsLayout)
            layer->setNeedsLayout();
    }
}

// One more layout of this layer in the pass, unless it has had its share; the first layer of a pass
// refused one is reported.
bool Layer::takeLayoutInPass()
{
    // A count from an earlier pass is void; resetting it on first use saves visiting the whole
    // tree when a pass begins.
    if (m_layoutPass != s_layoutPass.current) {
        m_layoutPass = s_layoutPass.current;
        m_layoutsInPass = 0;
    }
    if (m_layoutsInPass < maximumLayoutsPerPass) {
        ++m_layoutsInPass;
        return true;
    }
    // Stepping one past the limit records the refusal, so that later refusals in this pass do not
    // add the layer to the list again.
    if (m_layoutsInPass == maximumLayoutsPerPass) {
        ++m_layoutsInPass;
        s_layoutPass.refused.push_back(weak_from_this());
    }
    if (!s_layoutPass.reported) {
        s_layoutPass.reported = true;
        std::string name = m_name.empty() ? std::string("a layer") : "layer \"" + m_name + "\"";
        LayoutLoopReport report { shared_from_this(),
            "Layout loop: " + name + " was marked for layout again after "
                + std::to_string(maximumLayoutsPerPass)
                + " layouts in one pass; it stays marked for the next pass" };
        std::string text = report.message;
        Swift::report({ std::move(text), std::move(report) });
    }
    return false;
}

// Each round lays out this layer if it is marked and then the marked layers below, each sublayer of
// the round (as they were when it began, unless one left) laid out whole before the next; a layer
// that has had its share of the pass waits, so the rounds end: every round but the last lays out
// some layer. The walk keeps its own stack of layers part-way through a round, never a recursion as
// deep as the tree.
void Layer::layoutTree()
{
    struct Visit {
        Layer* layer;
        std::shared_ptr<Layer> keep; // a layout may drop the last other owner
        std::vector<std::shared_ptr<Layer>> sublayers; // the round's, while they are being laid out
        std::size_t next = 0;
        bool inSublayers = false;
    };
    // Holds the path from this layer down to the one being worked on. With P and its sublayer C
    // both marked, P is laid out, C is pushed, laid out and popped, and P is looked at again: if
    // C's layout marked P, P goes another round, otherwise it is popped.
    std::vector<Visit> visits;
    visits.push_back({ this, weak_from_this().lock(), {}, 0, false });
    while (!visits.empty()) {
        Visit& visit = visits.back();
        Layer& layer = *visit.layer;
        if (visit.inSublayers) {
            if (visit.next < visit.sublayers.size()) {
                auto sublayer = visit.sublayers[visit.next++];
                // An earlier layout of the round may have taken this sublayer out or moved it
                // elsewhere; then it is no longer this layer's to lay out.
                if (sublayer->m_superlayer.lock().get() == &layer) {
                    Layer* below = sublayer.get();
                    visits.push_back({ below, std::move(sublayer), {}, 0, false }); // `visit` is now stale
                }
                continue;
            }
            visit.inSublayers = false;
            visit.sublayers.clear();
            continue; // the next round
        }
        if (!(layer.m_needsLayout || layer.m_sublayerNeedsLayout)) {
            visits.pop_back();
            continue;
        }
        bool ran = false;
        if (layer.m_needsLayout && layer.takeLayoutInPass()) {
            // Cleared before the call, so that a mark made during the layout survives and brings
            // another round.
            layer.m_needsLayout = false;
            layer.layoutSublayers();
            ran = true;
        }
        if (layer.m_sublayerNeedsLayout) {
            // Cleared before going down for the same reason: a sublayer marked later in the round
            // sets it again. The list is copied because layouts may add, remove or reorder
            // sublayers.
            layer.m_sublayerNeedsLayout = false;
            visit.sublayers = layer.m_sublayers;
            visit.next = 0;
            visit.inSublayers = true;
            continue;
        }
        // After a layout that left no marks below, the loop looks again in case this layer was
        // marked anew. If nothing ran, the layer has used up its share and leaves with its mark
        // still set.
        if (!ran)
            visits.pop_back();
    }
}

void Layer::layoutSublayers()
{
    if (m_delegate)
        m_delegate->layoutSublayersOfLayer(*this);
}

void Layer::displayIfNeeded()
{
    if (m_needsDisplay)
        display();
}

void Layer::display()
{
    m_needsDisplay = false;
}

void Layer::drawInContext(CoreGraphics::Context& context)
{
    if (m_delegate)
        m_delegate->drawLayerInContext(*this, context);
}

// Uses the model values, not running animations. With bounds (0, 0, 100, 50), anchor (0.5, 0.5),
// position (200, 100) and no transform, the point (0, 0) is (-50, -25) from the anchor and becomes
// (150, 75), the frame's origin.
Point Layer::convertPointToSuperlayerSpace(Point point) const
{
    Point anchor = anchorInBounds();
    Point offset { point.x - anchor.x, point.y - anchor.y };
    if (m_transform.isIdentity())
        return { m_position.x + offset.x, m_position.y + offset.y };
    Point moved = m_transform.apply(offset);
    return { m_position.x + moved.x, m_position.y + moved.y };
}

Point Layer::convertPointFromSuperlayerSpace(Point point) const
{
    Point anchor = anchorInBounds();
    Point offset { point.x - m_position.x, point.y - m_position.y };
    if (!m_transform.isIdentity())
        offset = m_transform.affineTransform().inverted().apply(offset);
    return { anchor.x + offset.x, anchor.y + offset.y };
}

Point Layer::convertPointTo(Point point, const Layer* layer) const
{
    if (!layer)
        layer = root();
    if (layer == this)
        return point;
    // A layer and its superlayer (a hit test's step down a tree) meet at once.
    const Layer* superlayer = m_superlayer.lock().get();
    if (layer == superlayer)
        return convertPointToSuperlayerSpace(point);
    if (layer->m_superlayer.lock().get() == this)
        return layer->convertPointFromSuperlayerSpace(point);
    // Up to the nearest layer that holds both (or above both roots), then down to the target: the
    // deeper one first climbs to the other's depth, then both climb together until they meet.
    auto depth = [](const Layer* from) {
        std::size_t levels = 0;
        for (auto up = from->m_superlayer.lock(); up; up = up->m_superlayer.lock())
            ++levels;
        return levels;
    };
    std::size_t ownDepth = depth(this);
    std::size_t targetDepth = depth(layer);
    std::vector<const Layer*> targetChain; // from the target up, short of the meeting layer
    const Layer* current = this;
    const Layer* target = layer;
    // At most one of these two loops runs. Afterwards both layers are equally deep, so climbing in
    // step they meet at a shared layer or, in separate trees, both become null at once.
    for (; ownDepth > targetDepth; --ownDepth) {
        point = current->convertPointToSuperlayerSpace(point);
        current = current->m_superlayer.lock().get();
    }
    for (; targetDepth > ownDepth; --targetDepth) {
        targetChain.push_back(target);
        target = target->m_superlayer.lock().get();
    }
    while (current != target) {
        point = current->convertPointToSuperlayerSpace(point);
        current = current->m_superlayer.lock().get();
        targetChain.push_back(target);
        target = target->m_superlayer.lock().get();
    }
    // The chain was gathered from the target up, so it is walked backwards to enter the outermost
    // layer first.
    for (auto it = targetChain.rbegin(); it != targetChain.rend(); ++it)
        point = (*it)->convertPointFromSuperlayerSpace(point);
    return point;
}

Point Layer::convertPointFrom(Point point, const Layer* layer) const
{
    if (!layer)
        layer = root();
    return layer->convertPointTo(point, this);
}

// The four corners are converted one by one, since a rotation can make a different one outermost.
// The box around them may be larger than the shape it holds, so converting there and back need not
// give the same rectangle.
Rect Layer::convertRectTo(const Rect& rect, const Layer* layer) const
{
    Point corners[4] = { convertPointTo({ rect.minX(), rect.minY() }, layer),
        convertPointTo({ rect.maxX(), rect.minY() }, layer),
        convertPointTo({ rect.minX(), rect.maxY() }, layer),
        convertPointTo({ rect.maxX(), rect.maxY() }, layer) };
    return Rect::boundingBox(corners);
}

Rect Layer::convertRectFrom(const Rect& rect, const Layer* layer) const
{
    if (!layer)
        layer = root();
    return layer->convertRectTo(rect, this);
}

// Marks made earlier are still set and would stop new ones on their way up, so a layer that
// becomes a root already marked is announced to Transaction here.
void Layer::setContextRoot(bool isRoot)
{
    if (isRoot == m_isContextRoot)
        return;
    m_isContextRoot = isRoot;
    if (isRoot) {
        Transaction::addContextRoot(*this);
        if (m_needsLayout || m_sublayerNeedsLayout)
            Transaction::layerNeedsCommit(*this);
    } else {
        Transaction::removeContextRoot(*this);
    }
}

} // namespace QuartzCore
