/*
 * Recycles the views of a scrolling list: those that leave the visible rect go to a queue, and
 * those coming in can be taken from it before a factory makes new ones. A view finds its queue by
 * the reuse identifier it carries, which dequeue writes into a newly made one. Leaving views are
 * filed under the kind that queueKind gives, so the maker must dequeue with that same kind to get
 * them back.
 */
#include "Platform/UIKit/Scrolling/ReusableView.h"

#include "Platform/Swift/FatalError.h"

namespace UIKit {

namespace {

// Whether the two rects share some area (touching edges do not count).
bool overlaps(CoreGraphics::Rect a, CoreGraphics::Rect b) noexcept
{
    // The comparisons are strict: a frame ending at 50 does not meet a rect starting at 50, as 50
    // < 50 fails.
    return !a.isEmpty() && !b.isEmpty() && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY()
        && b.minY() < a.maxY();
}

} // namespace

void ReuseQueue::registerFactory(const std::string& kind, const std::string& identifier, Factory factory)
{
    m_factories[{ kind, identifier }] = std::move(factory);
}

bool ReuseQueue::isRegistered(const std::string& kind, const std::string& identifier) const
{
    return m_factories.contains({ kind, identifier });
}

std::shared_ptr<View> ReuseQueue::dequeue(const std::string& kind, const std::string& identifier)
{
    if (auto queued = m_queued.find({ kind, identifier });
        queued != m_queued.end() && !queued->second.empty()) {
        auto view = std::move(queued->second.back());
        queued->second.pop_back();
        if (auto* reusable = dynamic_cast<ReusableView*>(view.get()))
            reusable->prepareForReuse();
        return view;
    }
    auto factory = m_factories.find({ kind, identifier });
    // An empty factory counts as unregistered; calling it would throw.
    if (factory == m_factories.end() || !factory->second)
        return nullptr;
    auto view = factory->second();
    // enqueue later files the view by this identifier and would drop it without one. A null view
    // passes through, since casting null gives null.
    if (auto* reusable = dynamic_cast<ReusableView*>(view.get()))
        reusable->setReuseIdentifier(identifier);
    return view;
}

void ReuseQueue::enqueue(const std::string& kind, const std::shared_ptr<View>& view)
{
    auto* reusable = dynamic_cast<ReusableView*>(view.get());
    if (!reusable || reusable->reuseIdentifier().empty())
        return;
    m_queued[{ kind, reusable->reuseIdentifier() }].push_back(view);
}

void VisibleElements::update(View& container,
    const std::vector<std::pair<ElementKey, CoreGraphics::Rect>>& layout, CoreGraphics::Rect visibleRect,
    ReuseQueue& queue, const Maker& make)
{
    std::map<ElementKey, CoreGraphics::Rect> wanted;
    for (const auto& [key, frame] : layout) {
        // If a layout lists a key twice, emplace keeps the first frame.
        if (overlaps(frame, visibleRect))
            wanted.emplace(key, frame);
    }
    // Leaving views are queued first, so the ones coming in can reuse them.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        queue.enqueue(queueKind(it->first.kind), it->second);
        // The erased iterator is no longer valid, so the loop goes on from the one erase returns.
        it = m_elements.erase(it);
    }
    for (const auto& [key, frame] : wanted) {
        auto shown = m_elements.find(key);
        if (shown == m_elements.end()) {
            auto view = make(key);
            // Nothing is stored for the key, so the next update asks for the element again.
            if (!view)
                continue;
            shown = m_elements.emplace(key, std::move(view)).first;
        }
        shown->second->setFrame(frame);
        // A view already in the container is left in its place among the subviews.
        if (shown->second->superview().get() != &container)
            container.addSubview(shown->second);
    }
}

void VisibleElements::clear(ReuseQueue& queue)
{
    for (auto& [key, view] : m_elements) {
        view->removeFromSuperview();
        queue.enqueue(queueKind(key.kind), view);
    }
    m_elements.clear();
}

std::shared_ptr<View> VisibleElements::find(const std::string& kind, Foundation::IndexPath indexPath) const
{
    auto found = m_elements.find({ kind, indexPath });
    return found == m_elements.end() ? nullptr : found->second;
}

void failUnregisteredIdentifier(const std::string& kind, const std::string& identifier)
{
    Swift::fatalError("could not dequeue a view of kind \"" + (kind.empty() ? std::string("cell") : kind)
        + "\" with identifier \"" + identifier + "\": no class is registered for the identifier");
}

} // namespace UIKit
