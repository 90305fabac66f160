#include "Platform/UIKit/Views/View.h"

#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"
#include "Platform/UIKit/Layout/LayoutEngine.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/Window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace UIKit {

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

// The system's blue, the tint of views that set none anywhere above them.
const std::shared_ptr<Color>& defaultTintColor()
{
    static const std::shared_ptr<Color> color = Color::create(0, 122.0 / 255, 1, 1);
    return color;
}

// What a view outside any superview inherits.
TraitCollection environmentTraits()
{
    TraitCollection traits;
    traits.userInterfaceIdiom = Device::current()->userInterfaceIdiom();
    traits.displayScale = Screen::main()->scale();
    traits.preferredContentSizeCategory = Application::shared()->preferredContentSizeCategory();
    return traits;
}

// The last environment generation handed out (views live on the main thread).
thread_local std::uint64_t s_lastEnvironmentGeneration = 0;

// The thread's innermost subview return scope (views live on the main thread).
thread_local View::SubviewReturnScope* s_innermostReturnScope = nullptr;

const View* rootOf(const View& view)
{
    const View* root = &view;
    while (auto superview = root->superview())
        root = superview.get();
    return root;
}

} // namespace

// A view's inherited facts before a change of the hierarchy or of what it inherits.
struct View::EnvironmentSnapshot {
    std::shared_ptr<View> view;
    TraitCollection traits;
    std::shared_ptr<Color> tint;
};

std::shared_ptr<View> View::create(Rect frame)
{
    return std::shared_ptr<View>(new View(frame));
}

View::View(Rect frame, std::shared_ptr<QuartzCore::Layer> layer)
    : m_layer(layer ? std::move(layer) : QuartzCore::Layer::create())
{
    m_layer->setDelegate(this);
    m_layer->setContentsScale(Screen::main()->scale());
    m_layer->setFrame(frame);
}

View::View(Foundation::KeyedUnarchiver&)
    : View(Rect::zero())
{ }

View::~View()
{
    // Constraints installed here die with the view, or outlive it inactive.
    LayoutConstraint::deactivate(constraints());
    for (const auto& guide : m_layoutGuides)
        guide->m_owningView.reset();
    for (const auto& subview : m_subviews) {
        subview->m_superview.reset();
        subview->inheritanceDidChange();
    }
    if (m_layer->delegate() == this)
        m_layer->setDelegate(nullptr);
    releaseOneAtATime(m_subviews);
}

namespace {
// The views the outermost destructor on this thread is releasing; an inner one adds its subviews.
thread_local std::vector<std::shared_ptr<View>>* t_releasing = nullptr;
} // namespace

// A tree is taken down one view at a time, never by a recursion as deep as the tree.
void View::releaseOneAtATime(std::vector<std::shared_ptr<View>>& views)
{
    if (t_releasing) {
        std::move(views.begin(), views.end(), std::back_inserter(*t_releasing));
        views.clear();
        return;
    }
    std::vector<std::shared_ptr<View>> pending = std::move(views);
    views.clear();
    t_releasing = &pending;
    while (!pending.empty()) {
        auto last = std::move(pending.back());
        pending.pop_back();
        last.reset();
    }
    t_releasing = nullptr;
}

std::shared_ptr<View> View::sharedView() const
{
    return std::static_pointer_cast<View>(std::const_pointer_cast<Responder>(weak_from_this().lock()));
}

std::shared_ptr<Window> View::window() const
{
    if (m_isWindow)
        return std::static_pointer_cast<Window>(sharedView());
    return m_inheritedWindow.lock();
}

View::Inherited View::inheritedUnder(const View* superview) const
{
    Inherited inherited { m_traits, m_tintColor };
    if (superview) {
        inherited.traits = m_traits.overriding(superview->m_inheritedTraits);
        if (!inherited.tint)
            inherited.tint = superview->m_inheritedTint;
    }
    return inherited;
}

std::shared_ptr<Window> View::inheritedWindowUnder(const std::shared_ptr<View>& superview)
{
    if (!superview)
        return nullptr;
    return superview->m_isWindow ? std::static_pointer_cast<Window>(superview)
                                 : superview->m_inheritedWindow.lock();
}

bool View::wouldInheritTheSameUnder(const View* superview) const
{
    // A view that sets nothing inherits exactly what its superview does, so equal generations do.
    if (!m_setsEnvironment)
        return (superview ? superview->m_environmentGeneration : 0) == m_environmentGeneration;
    auto [traits, tint] = inheritedUnder(superview);
    return tint == m_inheritedTint && traits == m_inheritedTraits;
}

// Each inherited fact follows from the view's own and its superview's, so only the views below one
// whose facts came out different can change: the walk stops there (taking a tree down changes
// nothing below a view that sets nothing).
void View::inheritanceDidChange()
{
    // Most moves change nothing the view inherits: then nothing is walked (nor allocated).
    if (auto superview = m_superview.lock(); inheritedWindowUnder(superview) == m_inheritedWindow.lock()
        && wouldInheritTheSameUnder(superview.get()))
        return;
    std::vector<View*> pending { this };
    while (!pending.empty()) {
        View* view = pending.back();
        pending.pop_back();
        auto superview = view->m_superview.lock();
        std::shared_ptr<Window> window = inheritedWindowUnder(superview);
        // Equal generations inherit the same: nothing to compute then.
        const bool unchanged = view->wouldInheritTheSameUnder(superview.get());
        if (unchanged && window == view->m_inheritedWindow.lock())
            continue;
        if (!unchanged) {
            auto [traits, tint] = view->inheritedUnder(superview.get());
            view->m_inheritedTraits = std::move(traits);
            view->m_inheritedTint = std::move(tint);
            // A number for what the view inherits: its superview's when it sets nothing itself (so
            // the same facts), else a new one, as its facts changed.
            view->m_environmentGeneration = view->m_setsEnvironment
                ? ++s_lastEnvironmentGeneration
                : (superview ? superview->m_environmentGeneration : 0);
        }
        view->m_inheritedWindow = window;
        for (const auto& subview : view->m_subviews)
            pending.push_back(subview.get());
    }
}

void View::addSubview(std::shared_ptr<View> view)
{
    attachSubview(std::move(view), m_subviews.size() + 1);
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    attachSubview(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    attachSubview(view, indexBeside(view.get(), sibling, 0));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    attachSubview(view, indexBeside(view.get(), sibling, 1));
}

// Where `view` goes to sit just below (offset 0) or above (offset 1) `sibling`, counted once it has
// left its place here; the end when `sibling` is not another subview.
std::size_t View::indexBeside(const View* view, const View* sibling, std::size_t offset) const
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
        [&](const std::shared_ptr<View>& subview) { return subview.get() == sibling && sibling != view; });
    if (found == m_subviews.end())
        return m_subviews.size() + 1;
    std::size_t index = static_cast<std::size_t>(found - m_subviews.begin()) + offset;
    bool before
        = std::any_of(m_subviews.begin(), found, [&](const auto& subview) { return subview.get() == view; });
    return before ? index - 1 : index;
}

void View::bringSubviewToFront(const View* view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
        [&](const std::shared_ptr<View>& subview) { return subview.get() == view; });
    if (found != m_subviews.end())
        moveSubview(*found, m_subviews.size());
}

void View::sendSubviewToBack(const View* view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
        [&](const std::shared_ptr<View>& subview) { return subview.get() == view; });
    if (found != m_subviews.end())
        moveSubview(*found, 0);
}

void View::attachSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view)
        return;
    // Only a view with subviews has views below it to check.
    if (view.get() == this || (!view->m_subviews.empty() && isDescendant(view.get())))
        Swift::fatalError("A view cannot be added below itself or below one of its own subviews");
    auto self = sharedView();
    auto oldSuperview = view->superview();
    if (oldSuperview.get() == this)
        return moveSubview(view, index);

    // A view back in the superview it left within a return scope has nothing to hear.
    bool returning = false;
    if (auto* scope = view->m_awayFrom; scope && !oldSuperview && scope->m_superview.get() == this) {
        returning = true;
        view->m_awayFrom = nullptr;
    }
    if (!returning) {
        tellAwayViewsBefore(*view, !view->wouldInheritTheSameUnder(this));
        tellAwayTreeOf(*this);
    }
    if (oldSuperview) {
        if (auto* engine = ConstraintLayoutEngine::existing())
            engine->viewWillLeaveSuperview(*view);
    }
    // Nothing below the view can hear of a change when what it inherits stays the same; else only
    // the views whose traits or tint the move can change are taken down.
    auto before = returning || view->wouldInheritTheSameUnder(this) ? std::vector<EnvironmentSnapshot>()
                                                                    : view->environmentUnder(*this);
    auto oldWindow = view->window();
    auto newWindow = window();
    view->willMoveToSuperview(self);
    if (oldWindow != newWindow)
        view->notifyWillMoveToWindow(newWindow);
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        std::erase(oldSuperview->m_subviews, view);
        oldSuperview->setNeedsLayout();
    }
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = self;
    view->inheritanceDidChange();
    placeLayer(view, index);
    if (oldWindow != newWindow)
        view->notifyDidMoveToWindow();
    view->didMoveToSuperview();
    didAddSubview(view);
    environmentDidChange(before);
    setNeedsLayout();
    // A view back where it was lays itself out as before; what changed while it was out asked.
    if (!returning)
        view->setNeedsLayout();
}

void View::moveSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): `view` may be the erased element
    auto keep = view;
    std::erase(m_subviews, keep);
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
    placeLayer(keep, index);
    setNeedsLayout();
}

// The subview's layer goes just below the layer of the subview that follows it, or, for the last
// subview, to the top of this view's sublayers (above any plain sublayers).
void View::placeLayer(const std::shared_ptr<View>& view, std::size_t index)
{
    if (index + 1 < m_subviews.size())
        m_layer->insertSublayerBelow(view->m_layer, m_subviews[index + 1]->m_layer.get());
    else
        m_layer->addSublayer(view->m_layer);
}

void View::removeFromSuperview()
{
    auto superview = this->superview();
    if (!superview)
        return;
    auto self = sharedView();
    // Within a return scope of the superview the view is only noted; what it has to hear waits.
    SubviewReturnScope* leaving = nullptr;
    for (auto* scope = s_innermostReturnScope; scope && !leaving; scope = scope->m_outer) {
        if (scope->m_superview == superview)
            leaving = scope;
    }
    tellAwayViewsBefore(*this, !wouldInheritTheSameUnder(nullptr));
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->viewWillLeaveSuperview(*this);
    auto before
        = leaving || wouldInheritTheSameUnder(nullptr) ? std::vector<EnvironmentSnapshot>() : environment();
    auto oldWindow = window();
    superview->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWillMoveToWindow(nullptr);
    // A view is a subview once; searched from the end, where views are usually added and removed.
    auto& siblings = superview->m_subviews;
    if (auto found = std::find(siblings.rbegin(), siblings.rend(), self); found != siblings.rend())
        siblings.erase(std::next(found).base());
    m_superview.reset();
    inheritanceDidChange();
    m_layer->removeFromSuperlayer();
    if (oldWindow)
        notifyDidMoveToWindow();
    if (leaving) {
        m_awayFrom = leaving;
        leaving->m_leavingOrder.push_back(self);
    }
    didMoveToSuperview();
    environmentDidChange(before);
    superview->setNeedsLayout();
}

bool View::isDescendant(const View* view) const noexcept
{
    for (const View* v = this; v; v = v->m_superview.lock().get()) {
        if (v == view)
            return true;
    }
    return false;
}

// Each view before its subviews, which are read once it was told, by a loop rather than a recursion
// as deep as the tree.
void View::forEachInTree(const std::function<void(View&)>& tell)
{
    tell(*this);
    std::vector<std::shared_ptr<View>> pending(m_subviews.rbegin(), m_subviews.rend());
    while (!pending.empty()) {
        auto view = std::move(pending.back());
        pending.pop_back();
        tell(*view);
        pending.insert(pending.end(), view->m_subviews.rbegin(), view->m_subviews.rend());
    }
}

void View::notifyWillMoveToWindow(const std::shared_ptr<Window>& newWindow)
{
    forEachInTree([&](View& view) { view.willMoveToWindow(newWindow); });
}

void View::notifyDidMoveToWindow()
{
    forEachInTree([](View& view) { view.didMoveToWindow(); });
}

std::vector<View::EnvironmentSnapshot> View::environment() const
{
    std::vector<EnvironmentSnapshot> snapshot;
    std::vector<std::shared_ptr<View>> pending { sharedView() };
    while (!pending.empty()) {
        auto view = std::move(pending.back());
        pending.pop_back();
        if (!view)
            continue;
        for (auto it = view->m_subviews.rbegin(); it != view->m_subviews.rend(); ++it)
            pending.push_back(*it);
        auto traits = view->traitCollection();
        auto tint = view->tintColor();
        snapshot.push_back({ std::move(view), traits, std::move(tint) });
    }
    return snapshot;
}

// What a move of this tree below `superview` can change: a view's inherited traits and tint follow
// from its own and its superview's, so the walk leaves out a view whose both would come out as they
// are, and every view below it (the environment's traits are the same for all). The views it keeps
// are in the order environment() gives them. A tree that moves between views that inherit the same
// (one built from the leaf up) is snapshotted not at all, rather than whole at every step.
std::vector<View::EnvironmentSnapshot> View::environmentUnder(const View& superview) const
{
    struct Pending {
        const View* view;
        TraitCollection aboveTraits; // what the view's superview would inherit
        std::shared_ptr<Color> aboveTint;
    };
    std::vector<EnvironmentSnapshot> snapshot;
    std::vector<Pending> pending { { this, superview.m_inheritedTraits, superview.m_inheritedTint } };
    while (!pending.empty()) {
        auto [view, aboveTraits, aboveTint] = std::move(pending.back());
        pending.pop_back();
        TraitCollection traits = view->m_traits.overriding(aboveTraits);
        const auto& tint = view->m_tintColor ? view->m_tintColor : aboveTint;
        if (traits == view->m_inheritedTraits && tint == view->m_inheritedTint)
            continue;
        snapshot.push_back({ view->sharedView(), view->traitCollection(), view->tintColor() });
        for (auto it = view->m_subviews.rbegin(); it != view->m_subviews.rend(); ++it)
            pending.push_back({ it->get(), traits, tint });
    }
    return snapshot;
}

void View::environmentDidChange(const std::vector<EnvironmentSnapshot>& before)
{
    for (const auto& [view, traits, tint] : before) {
        auto now = view->traitCollection();
        if (now != traits) {
            if (now.displayScale != 0)
                view->m_layer->setContentsScale(now.displayScale);
            view->applyBackgroundColor();
            view->traitCollectionDidChange(traits);
            if (auto controller = view->m_viewController.lock())
                controller->traitCollectionDidChange(traits);
        }
        if (view->tintColor() != tint)
            view->tintColorDidChange();
    }
}

namespace {
// The storage of the last scope's leaving order, kept for the next scope (reloads come one after
// another, so a reload's scope records its views without allocating).
thread_local std::vector<std::weak_ptr<View>> t_spareLeavingOrder;
} // namespace

View::SubviewReturnScope::SubviewReturnScope(View& superview)
    : m_superview(superview.sharedView())
    , m_outer(s_innermostReturnScope)
{
    m_leavingOrder.swap(t_spareLeavingOrder);
    s_innermostReturnScope = this;
}

View::SubviewReturnScope::~SubviewReturnScope()
{
    tellAll();
    if (m_leavingOrder.capacity() > t_spareLeavingOrder.capacity())
        m_leavingOrder.swap(t_spareLeavingOrder);
    s_innermostReturnScope = m_outer;
}

void View::SubviewReturnScope::tellAll()
{
    // In the order the views left; what they are told may make others leave (they join the end).
    for (std::size_t index = 0; index < m_leavingOrder.size(); ++index) {
        auto view = m_leavingOrder[index].lock();
        if (!view || view->m_awayFrom != this)
            continue;
        view->m_awayFrom = nullptr;
        tell(*view);
    }
    m_leavingOrder.clear();
}

void View::SubviewReturnScope::tell(View& away)
{
    // A view that inherits the same without the superview as within it has nothing to hear.
    if (away.superview() || away.wouldInheritTheSameUnder(m_superview.get()))
        return;
    // The views left in scopes below it hear first, while their superviews' environment is the one
    // they left.
    for (auto* scope = s_innermostReturnScope; scope; scope = scope->m_outer) {
        if (scope != this && scope->m_superview->isDescendant(&away))
            scope->tellAll();
    }
    away.m_superview = m_superview;
    away.inheritanceDidChange();
    auto before = away.environment();
    away.m_superview.reset();
    away.inheritanceDidChange();
    environmentDidChange(before);
}

void View::tellAwayTreeOf(const View& view)
{
    if (!s_innermostReturnScope)
        return;
    const View* root = rootOf(view);
    if (auto* scope = root->m_awayFrom) {
        auto shared = root->sharedView();
        shared->m_awayFrom = nullptr;
        scope->tell(*shared);
    }
}

void View::tellAwayViewsBefore(const View& view, bool treeChanges)
{
    if (!s_innermostReturnScope)
        return;
    tellAwayTreeOf(view);
    // The scopes in the tree hear only when what the tree inherits changes.
    if (!treeChanges)
        return;
    for (auto* scope = s_innermostReturnScope; scope; scope = scope->m_outer) {
        if (scope->m_superview->isDescendant(&view))
            scope->tellAll();
    }
}

void View::setBackgroundColor(std::shared_ptr<Color> color)
{
    m_backgroundColor = std::move(color);
    applyBackgroundColor();
}

void View::applyBackgroundColor()
{
    if (!m_backgroundColor)
        return m_layer->setBackgroundColor(std::nullopt);
    auto resolved = m_backgroundColor->resolvedColor(traitCollection());
    m_layer->setBackgroundColor(resolved ? std::optional(resolved->cgColor()) : std::nullopt);
}

std::shared_ptr<Color> View::tintColor() const
{
    return m_inheritedTint ? m_inheritedTint : defaultTintColor();
}

void View::setTintColor(std::shared_ptr<Color> color)
{
    tellAwayViewsBefore(*this);
    auto before = environment();
    m_tintColor = std::move(color);
    m_setsEnvironment = m_tintColor || m_traits != TraitCollection();
    inheritanceDidChange();
    environmentDidChange(before);
}

TraitCollection View::traitCollection() const
{
    // The environment is read each time: the device and the screen do not tell views of changes.
    return m_inheritedTraits.overriding(environmentTraits());
}

void View::setTraitCollection(const TraitCollection& traits)
{
    tellAwayViewsBefore(*this);
    auto before = environment();
    m_traits = traits;
    m_setsEnvironment = m_tintColor || m_traits != TraitCollection();
    inheritanceDidChange();
    environmentDidChange(before);
}

LayoutConstraintList View::constraints() const
{
    LayoutConstraintList list;
    list.reserve(m_constraints.size());
    for (const auto& [order, constraint] : m_constraints)
        list.push_back(constraint);
    return list;
}

void View::layoutSubviews()
{
    if (const auto& engine = LayoutEngine::installed())
        engine->layoutSubviews(*this);
}

Size View::sizeThatFits(Size) const
{
    return bounds().size;
}

void View::sizeToFit()
{
    Size fitted = sizeThatFits(bounds().size);
    Rect before = frame();
    setBounds({ bounds().origin, fitted });
    Rect after = frame();
    Point c = center();
    setCenter({ c.x + before.minX() - after.minX(), c.y + before.minY() - after.minY() });
}

Size View::intrinsicContentSize() const
{
    return { noIntrinsicMetric, noIntrinsicMetric };
}

void View::invalidateIntrinsicContentSize()
{
    if (const auto& engine = LayoutEngine::installed())
        engine->intrinsicContentSizeDidChange(*this);
}

void View::setSafeAreaInsets(const EdgeInsets& insets)
{
    if (insets == m_safeAreaInsets)
        return;
    m_safeAreaInsets = insets;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
    setNeedsLayout();
}

void View::setLayoutMargins(const EdgeInsets& margins)
{
    if (margins == m_layoutMargins)
        return;
    m_layoutMargins = margins;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
    setNeedsLayout();
}

void View::setInsetsLayoutMarginsFromSafeArea(bool insets)
{
    if (insets == m_insetsLayoutMarginsFromSafeArea)
        return;
    m_insetsLayoutMarginsFromSafeArea = insets;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
    setNeedsLayout();
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
    if (translates == m_translatesAutoresizingMask)
        return;
    m_translatesAutoresizingMask = translates;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
    if (auto container = superview())
        container->setNeedsLayout();
}

std::shared_ptr<LayoutGuide>& View::ownGuide(LayoutGuide::Kind kind) const
{
    auto& guide = m_ownGuides[static_cast<int>(kind) - 1];
    if (!guide) {
        guide = std::shared_ptr<LayoutGuide>(new LayoutGuide(kind));
        guide->m_owningView = sharedView();
    }
    return guide;
}

const std::shared_ptr<LayoutGuide>& View::safeAreaLayoutGuide() const
{
    return ownGuide(LayoutGuide::Kind::safeArea);
}

const std::shared_ptr<LayoutGuide>& View::layoutMarginsGuide() const
{
    return ownGuide(LayoutGuide::Kind::layoutMargins);
}

const std::shared_ptr<LayoutGuide>& View::readableContentGuide() const
{
    return ownGuide(LayoutGuide::Kind::readableContent);
}

void View::addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide)
{
    if (!guide || guide->kind() != LayoutGuide::Kind::custom)
        return;
    auto owner = guide->owningView();
    if (owner.get() == this)
        return;
    if (owner)
        owner->removeLayoutGuide(guide);
    guide->m_owningView = sharedView();
    m_layoutGuides.push_back(guide);
}

void View::removeLayoutGuide(const std::shared_ptr<LayoutGuide>& guide)
{
    if (!guide || guide->owningView().get() != this)
        return;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->guideWillLeaveView(*guide);
    guide->m_owningView.reset();
    std::erase(m_layoutGuides, guide);
}

// Hugging first, then compression resistance; horizontal, then vertical.
LayoutPriority View::contentHuggingPriority(LayoutConstraintAxis axis) const noexcept
{
    return m_contentPriorities[static_cast<int>(axis)];
}

void View::setContentHuggingPriority(LayoutPriority priority, LayoutConstraintAxis axis)
{
    m_contentPriorities[static_cast<int>(axis)] = priority;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
}

LayoutPriority View::contentCompressionResistancePriority(LayoutConstraintAxis axis) const noexcept
{
    return m_contentPriorities[2 + static_cast<int>(axis)];
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintAxis axis)
{
    m_contentPriorities[2 + static_cast<int>(axis)] = priority;
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemDidChange(*this);
}

std::string View::layoutDescription() const
{
    char text[48];
    std::snprintf(text, sizeof text, "UIView(%p)", static_cast<const void*>(this));
    return text;
}

namespace {
const QuartzCore::Layer* targetLayer(const View& from, const View* view)
{
    if (view)
        return view->layer().get();
    if (auto window = from.window())
        return window->layer().get();
    return nullptr; // the top of the tree
}
} // namespace

Point View::convertPointTo(Point point, const View* view) const
{
    return m_layer->convertPointTo(point, targetLayer(*this, view));
}

Point View::convertPointFrom(Point point, const View* view) const
{
    return m_layer->convertPointFrom(point, targetLayer(*this, view));
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    return m_layer->convertRectTo(rect, targetLayer(*this, view));
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    return m_layer->convertRectFrom(rect, targetLayer(*this, view));
}

namespace {
// The subview whose hitTest an enclosing View::hitTest is calling, and whether that call reached
// this base rule, which the enclosing one then carries on with itself.
struct HitTestHandOff {
    const View* view = nullptr;
    bool handedBack = false;
};
thread_local HitTestHandOff t_hitTestHandOff;
} // namespace

// Down the tree by a loop rather than a call per level: each subview, frontmost first, is asked
// through its own hitTest; one that leaves the answer to this rule (directly, or an override that
// calls it, as Control's does) hands itself back, and the loop goes on inside it when it takes the
// point. Once a view takes the point, the answer is it or a view below it.
std::shared_ptr<View> View::hitTest(Point point)
{
    if (t_hitTestHandOff.view == this) {
        t_hitTestHandOff = { nullptr, true };
        return nullptr;
    }
    if (!takesHit(point))
        return nullptr;
    auto current = sharedView();
    for (;;) {
        std::shared_ptr<View> inside;
        auto subviews = current->m_subviews;
        for (auto it = subviews.rbegin(); it != subviews.rend() && !inside; ++it) {
            View& subview = **it;
            Point converted = subview.convertPointFrom(point, current.get());
            bool handedBack = false;
            std::shared_ptr<View> hit;
            {
                struct Restore {
                    HitTestHandOff outer = std::exchange(t_hitTestHandOff, {});
                    ~Restore() { t_hitTestHandOff = outer; }
                } restore;
                t_hitTestHandOff = { &subview, false };
                hit = subview.hitTest(converted);
                handedBack = t_hitTestHandOff.handedBack;
            }
            if (hit)
                return hit;
            if (handedBack && subview.takesHit(converted)) {
                inside = *it;
                point = converted;
            }
        }
        if (!inside)
            return current;
        current = std::move(inside);
    }
}

bool View::takesHit(Point point) const
{
    return !isHidden() && m_isUserInteractionEnabled && !(alpha() < 0.01) && pointInside(point);
}

bool View::pointInside(Point point) const
{
    return bounds().contains(point);
}

void View::draw(Rect)
{ }

std::shared_ptr<Responder> View::next() const
{
    if (auto controller = m_viewController.lock())
        return controller;
    return superview();
}

void View::layerGeometryDidChange(QuartzCore::Layer& layer)
{
    if (m_inConstraintLayout && &layer == m_layer.get()) {
        if (auto* engine = ConstraintLayoutEngine::existing())
            engine->frameDidChange(*this);
    }
}

void View::layoutSublayersOfLayer(QuartzCore::Layer& layer)
{
    if (&layer != m_layer.get())
        return;
    auto self = sharedView();
    auto controller = m_viewController.lock();
    if (controller)
        controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller)
        controller->viewDidLayoutSubviews();
}

void View::drawLayerInContext(QuartzCore::Layer& layer, CoreGraphics::Context& context)
{
    if (&layer != m_layer.get())
        return;
    graphicsPushContext(context);
    draw(bounds());
    graphicsPopContext();
}

} // namespace UIKit
