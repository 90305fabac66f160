#pragma once

#include "Platform/Foundation/Runtime/IndexPath.h"
#include "Platform/UIKit/Views/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UIKit {

// What cells and supplementary views share: the identifier they are queued under once off screen.
class ReusableView {
public:
    virtual ~ReusableView() = default;
    const std::string& reuseIdentifier() const noexcept { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    // Called when the view is taken from the queue, before its new owner configures it.
    virtual void prepareForReuse() { }

private:
    std::string m_reuseIdentifier;
};

// The registered classes and the queued off-screen views of one table or collection view, by kind
// ("" for cells, else the supplementary kind) and reuse identifier.
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<View>()>;

    // A later registration of the same kind and identifier replaces the class (queued views stay).
    void registerFactory(const std::string& kind, const std::string& identifier, Factory factory);
    bool isRegistered(const std::string& kind, const std::string& identifier) const;
    // A queued view (told to prepare for reuse), else a new one of the registered class carrying the
    // identifier, else none.
    std::shared_ptr<View> dequeue(const std::string& kind, const std::string& identifier);
    // Views without an identifier are dropped.
    void enqueue(const std::string& kind, const std::shared_ptr<View>& view);

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, Factory> m_factories;
    std::map<Key, std::vector<std::shared_ptr<View>>> m_queued;
};

// One shown element: a cell ("" kind) or a supplementary view, at an index path.
struct ElementKey {
    std::string kind;
    Foundation::IndexPath indexPath;
    auto operator<=>(const ElementKey&) const = default;
};

// The elements a table or collection view shows now. `update` brings them to those whose frames meet
// the visible rect: the ones that left are taken out of the view and queued, the ones that stay move
// to their new frames, and new ones come from `make` (none: the element stays empty).
class VisibleElements {
public:
    using Maker = std::function<std::shared_ptr<View>(const ElementKey&)>;
    // Which queue views of an element kind go to (by default the kind's own).
    using QueueKind = std::function<std::string(const std::string& kind)>;

    VisibleElements() = default;
    explicit VisibleElements(QueueKind queueKind)
        : m_queueKind(std::move(queueKind))
    { }

    void update(View& container, const std::vector<std::pair<ElementKey, CoreGraphics::Rect>>& layout,
        CoreGraphics::Rect visibleRect, ReuseQueue& queue, const Maker& make);
    // Everything out of the view and queued (before a reload).
    void clear(ReuseQueue& queue);

    const std::map<ElementKey, std::shared_ptr<View>>& elements() const noexcept { return m_elements; }
    std::shared_ptr<View> find(const std::string& kind, Foundation::IndexPath indexPath) const;

private:
    std::string queueKind(const std::string& kind) const { return m_queueKind ? m_queueKind(kind) : kind; }

    QueueKind m_queueKind;
    std::map<ElementKey, std::shared_ptr<View>> m_elements;
};

// Stops the program for an identifier no class is registered under (the stand-in's own text).
[[noreturn]] void failUnregisteredIdentifier(const std::string& kind, const std::string& identifier);

} // namespace UIKit
