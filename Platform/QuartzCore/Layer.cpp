#include "Platform/QuartzCore/Layer.h"

#include "Platform/QuartzCore/LayerDelegate.h"
#include "Platform/QuartzCore/Transaction.h"
#include "Platform/Swift/FatalError.h"

#include <algorithm>
#include <cmath>

namespace QuartzCore {

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

// A layout pass that keeps marking layers again (layouts that undo each other) stops after this
// many rounds at one layer rather than spin.
constexpr int maximumLayoutRounds = 100;

} // namespace

std::shared_ptr<Layer> Layer::create()
{
    return std::shared_ptr<Layer>(new Layer());
}

Layer::Layer() = default;

Layer::~Layer()
{
    for (const auto& sublayer : m_sublayers)
        sublayer->m_superlayer.reset();
    if (m_isContextRoot)
        Transaction::removeContextRoot(*this);
}

void Layer::setBounds(const Rect& bounds)
{
    bool resized = bounds.size != m_bounds.size;
    m_bounds = bounds;
    if (resized)
        setNeedsLayout();
}

Point Layer::anchorInBounds() const noexcept
{
    return { m_bounds.origin.x + m_anchorPoint.x * m_bounds.size.width,
        m_bounds.origin.y + m_anchorPoint.y * m_bounds.size.height };
}

Rect Layer::frame() const
{
    const Size& size = m_bounds.size;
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
    if (m_transform.isIdentity()) {
        setBounds({ m_bounds.origin, frame.size });
        m_position = { frame.origin.x + m_anchorPoint.x * frame.size.width,
            frame.origin.y + m_anchorPoint.y * frame.size.height };
        return;
    }
    Size size = m_bounds.size;
    auto affine = m_transform.affineTransform();
    bool invertible = affine.a * affine.d - affine.b * affine.c != 0;
    if (invertible && frame.size != this->frame().size) {
        auto linear = affine;
        linear.tx = linear.ty = 0;
        size = Rect { 0, 0, frame.size.width, frame.size.height }.applying(linear.inverted()).size;
    }
    setBounds({ m_bounds.origin, size });
    // The frame's centre is where the bounds' centre lands.
    Point centre
        = m_transform.apply({ (0.5 - m_anchorPoint.x) * size.width, (0.5 - m_anchorPoint.y) * size.height });
    m_position = { frame.midX() - centre.x, frame.midY() - centre.y };
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    attach(std::move(layer), m_sublayers.size() + 1);
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index)
{
    attach(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling)
{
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
    bool before = std::any_of(
        m_sublayers.begin(), found, [&](const auto& sublayer) { return sublayer.get() == layer; });
    return before ? index - 1 : index;
}

void Layer::attach(std::shared_ptr<Layer> layer, std::size_t index)
{
    if (!layer)
        return;
    if (isDescendant(layer.get()))
        Swift::fatalError("A layer cannot be added below itself or below one of its own sublayers");
    layer->removeFromSuperlayer();
    index = std::min(index, m_sublayers.size());
    layer->m_superlayer = weak_from_this();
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
    auto self = shared_from_this();
    std::erase(superlayer->m_sublayers, self);
    m_superlayer.reset();
    superlayer->setNeedsLayout();
}

bool Layer::isDescendant(const Layer* ancestor) const noexcept
{
    for (const Layer* layer = this; layer; layer = layer->m_superlayer.lock().get()) {
        if (layer == ancestor)
            return true;
    }
    return false;
}

void Layer::setMask(std::shared_ptr<Layer> mask)
{
    if (mask)
        mask->removeFromSuperlayer();
    m_mask = std::move(mask);
}

const Layer* Layer::root() const noexcept
{
    const Layer* layer = this;
    while (auto superlayer = layer->m_superlayer.lock())
        layer = superlayer.get();
    return layer;
}

void Layer::setNeedsLayout()
{
    m_needsLayout = true;
    if (auto superlayer = m_superlayer.lock())
        superlayer->markSublayerNeedsLayout();
    else
        Transaction::layerNeedsCommit(*this);
}

void Layer::markSublayerNeedsLayout()
{
    Layer* layer = this;
    for (;;) {
        layer->m_sublayerNeedsLayout = true;
        auto superlayer = layer->m_superlayer.lock();
        if (!superlayer)
            break;
        layer = superlayer.get();
    }
    Transaction::layerNeedsCommit(*layer);
}

void Layer::layoutIfNeeded()
{
    Layer* top = this;
    for (auto layer = m_superlayer.lock(); layer; layer = layer->m_superlayer.lock()) {
        if (layer->m_needsLayout)
            top = layer.get();
    }
    top->layoutTree();
}

void Layer::layoutTree()
{
    auto self = weak_from_this().lock(); // a layout may drop the last other owner
    for (int round = 0; round < maximumLayoutRounds && (m_needsLayout || m_sublayerNeedsLayout); ++round) {
        if (m_needsLayout) {
            m_needsLayout = false;
            layoutSublayers();
        }
        if (m_sublayerNeedsLayout) {
            m_sublayerNeedsLayout = false;
            auto sublayers = m_sublayers;
            for (const auto& sublayer : sublayers) {
                if (sublayer->m_superlayer.lock().get() == this)
                    sublayer->layoutTree();
            }
        }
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
    // Up to the nearest layer that holds both (or above both roots), then down to the target.
    std::vector<const Layer*> targetChain;
    for (const Layer* l = layer; l; l = l->m_superlayer.lock().get())
        targetChain.push_back(l);
    const Layer* current = this;
    auto meeting = targetChain.end();
    while (current) {
        meeting = std::find(targetChain.begin(), targetChain.end(), current);
        if (meeting != targetChain.end())
            break;
        point = current->convertPointToSuperlayerSpace(point);
        current = current->m_superlayer.lock().get();
    }
    // Down from the meeting layer (exclusive), or from above the target's root.
    for (auto it = meeting; it != targetChain.begin();) {
        --it;
        point = (*it)->convertPointFromSuperlayerSpace(point);
    }
    return point;
}

Point Layer::convertPointFrom(Point point, const Layer* layer) const
{
    if (!layer)
        layer = root();
    return layer->convertPointTo(point, this);
}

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
