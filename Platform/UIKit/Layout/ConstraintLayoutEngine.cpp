#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"

#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Layout/LayoutGuide.h"
#include "Platform/UIKit/Views/View.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace UIKit {

void sendLayoutConstraintReport(LayoutConstraintReport report); // LayoutConstraint.cpp

using Layout::Constraint;
using Layout::Expression;
using Layout::Relation;
using Layout::Status;
using Layout::Variable;

// The unknowns of one item and what holds them besides the host's constraints.
struct ConstraintLayoutEngine::Record {
    LayoutItem* item = nullptr;
    View* view = nullptr; // the item, when it is a view (null once it is being destroyed)
    Variable x, y, w, h;
    std::size_t uses = 0;
    Record* owner = nullptr; // a view's own guide: the view's record, held while this one lives
    bool followsFrame = false; // its fixed constraints follow a translating view's frame
    bool frameSet = false; // the frame changed since its constants were synced (m_framesSet)
    bool displaced = false; // a placed view whose frame was set from outside (m_displaced)
    std::uint64_t checkedInPass = 0;
    const View* queuedIn = nullptr; // the container whose next pass places it (m_toPlace)
    std::vector<Constraint> fixed; // in the solver
    std::unordered_set<LayoutConstraint*> users; // the active constraints whose entries touch it
};

// An active constraint: its solver form (none when its item is gone) and the records it holds.
struct ConstraintLayoutEngine::Entry {
    std::optional<Constraint> constraint;
    std::vector<Record*> touched;
    bool inSolver = false;
};

namespace {

ConstraintLayoutEngine* s_existing = nullptr;

const View* start(const LayoutItem& item)
{
    if (const View* view = item.layoutView())
        return view;
    auto container = item.layoutContainer();
    return container.get();
}

// The nearest view that is, or holds, both items (a guide counts as its owning view).
const View* commonAncestor(const LayoutItem& first, const LayoutItem* second)
{
    const View* a = start(first);
    if (!second || !a)
        return a;
    const View* b = start(*second);
    if (!b)
        return nullptr;
    for (const View* candidate = b; candidate; candidate = candidate->superview().get()) {
        if (a->isDescendant(candidate))
            return candidate;
    }
    return nullptr;
}

bool isHorizontal(LayoutAttribute attribute)
{
    switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::right:
    case LayoutAttribute::leading:
    case LayoutAttribute::trailing:
    case LayoutAttribute::centerX:
    case LayoutAttribute::width:
        return true;
    case LayoutAttribute::notAnAttribute:
    case LayoutAttribute::top:
    case LayoutAttribute::bottom:
    case LayoutAttribute::centerY:
    case LayoutAttribute::height:
        return false;
    }
    return false;
}

// A view's frame without its transform: what constraints place (the bounds around the centre).
CoreGraphics::Rect untransformedFrame(const View& view)
{
    auto size = view.bounds().size;
    auto anchor = view.layer()->anchorPoint();
    auto position = view.center();
    return { position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width,
        size.height };
}

double pixelScale()
{
    double scale = Screen::main()->scale();
    return scale > 0 ? scale : 1;
}

Constraint remade(const Constraint& constraint, double constant, float priority)
{
    return Constraint(Expression(constraint.terms()), constraint.relation(), Expression(constant), priority);
}

float clampedPriority(LayoutPriority priority)
{
    float value = priority.rawValue;
    if (!(value >= 1))
        return 1;
    return std::min(value, 1000.0f);
}

} // namespace

ConstraintLayoutEngine::ConstraintLayoutEngine()
{
    s_existing = this;
}

ConstraintLayoutEngine::~ConstraintLayoutEngine()
{
    if (s_existing == this)
        s_existing = nullptr;
}

const std::shared_ptr<ConstraintLayoutEngine>& ConstraintLayoutEngine::shared()
{
    // Never destroyed: items and constraints that outlive static destruction still ask for it.
    static const auto* engine
        = new std::shared_ptr<ConstraintLayoutEngine>(std::make_shared<ConstraintLayoutEngine>());
    return *engine;
}

ConstraintLayoutEngine* ConstraintLayoutEngine::existing() noexcept
{
    return s_existing;
}

void ConstraintLayoutEngine::report(
    LayoutConstraintReport::Kind kind, LayoutConstraint* constraint, std::string message)
{
    std::shared_ptr<LayoutConstraint> shared;
    if (constraint)
        shared = constraint->weak_from_this().lock();
    sendLayoutConstraintReport({ kind, std::move(shared), std::move(message) });
}

// ---- records

ConstraintLayoutEngine::Record& ConstraintLayoutEngine::acquire(LayoutItem& item)
{
    auto found = m_records.find(&item);
    if (found != m_records.end()) {
        ++found->second->uses;
        return *found->second;
    }
    auto record = std::make_unique<Record>();
    std::string name = item.layoutDescription();
    record->item = &item;
    record->x = Variable(name + ".x");
    record->y = Variable(name + ".y");
    record->w = Variable(name + ".width");
    record->h = Variable(name + ".height");
    record->uses = 1;
    auto* guide = dynamic_cast<LayoutGuide*>(&item);
    if (guide && guide->kind() != LayoutGuide::Kind::custom) {
        if (auto owner = guide->owningView())
            record->owner = &acquire(*owner);
    }
    Record& result = *record;
    m_records.emplace(&item, std::move(record));
    for (const Variable* variable : { &result.x, &result.y, &result.w, &result.h })
        m_byVariable.emplace(variable->identity(), &result);
    result.view = const_cast<View*>(item.layoutView());
    if (result.view)
        result.view->m_inConstraintLayout = true;
    if (m_fresh.size() > 2 * m_records.size() + 1024)
        std::erase_if(m_fresh, [&](const LayoutItem* fresh) { return !m_records.contains(fresh); });
    m_fresh.push_back(&item);
    addFixed(result);
    return result;
}

void ConstraintLayoutEngine::release(Record& record)
{
    if (--record.uses > 0)
        return;
    removeFixed(record);
    Record* owner = record.owner;
    for (const Variable* variable : { &record.x, &record.y, &record.w, &record.h })
        m_byVariable.erase(variable->identity());
    if (record.view)
        record.view->m_inConstraintLayout = false;
    m_records.erase(record.item);
    if (owner)
        release(*owner);
}

// What holds an item besides the host's constraints: a translating view keeps its frame; a view's
// own guide keeps the view's bounds less its insets; any other view keeps its intrinsic size as far
// as its priorities say. `follows`: whether the constants follow a frame or insets.
std::vector<Constraint> ConstraintLayoutEngine::fixedFor(const Record& record, bool& follows) const
{
    std::vector<Constraint> fixed;
    follows = false;
    if (const View* view = record.item->layoutView()) {
        if (view->translatesAutoresizingMaskIntoConstraints()) {
            auto frame = untransformedFrame(*view);
            fixed = { Constraint(record.x, Relation::equal, frame.origin.x),
                Constraint(record.y, Relation::equal, frame.origin.y),
                Constraint(record.w, Relation::equal, frame.size.width),
                Constraint(record.h, Relation::equal, frame.size.height) };
            follows = true;
        } else {
            auto size = view->intrinsicContentSize();
            auto content = [&](const Variable& variable, double value, LayoutConstraintAxis axis) {
                if (value == View::noIntrinsicMetric)
                    return;
                fixed.emplace_back(variable, Relation::lessThanOrEqual, value,
                    clampedPriority(view->contentHuggingPriority(axis)));
                fixed.emplace_back(variable, Relation::greaterThanOrEqual, value,
                    clampedPriority(view->contentCompressionResistancePriority(axis)));
            };
            content(record.w, size.width, LayoutConstraintAxis::horizontal);
            content(record.h, size.height, LayoutConstraintAxis::vertical);
        }
    } else if (record.owner) {
        auto* guide = static_cast<const LayoutGuide*>(record.item);
        const View& owner = *record.owner->item->layoutView();
        EdgeInsets insets = guideInsets(owner, guide->kind());
        const Record& o = *record.owner;
        fixed.emplace_back(record.y, Relation::equal, insets.top);
        fixed.emplace_back(record.h, Relation::equal, o.h - (insets.top + insets.bottom));
        if (guide->kind() != LayoutGuide::Kind::readableContent) {
            fixed.emplace_back(record.x, Relation::equal, insets.left);
            fixed.emplace_back(record.w, Relation::equal, o.w - (insets.left + insets.right));
        } else {
            // As wide as the margins allow up to the readable width, centred in them.
            Expression margins = o.w - (insets.left + insets.right);
            fixed.emplace_back(record.x, Relation::equal, insets.left + (margins - record.w) * 0.5);
            fixed.emplace_back(record.w, Relation::lessThanOrEqual, margins);
            fixed.emplace_back(record.w, Relation::lessThanOrEqual, LayoutGuide::readableWidth);
            fixed.emplace_back(record.w, Relation::equal, margins, 999.5f);
        }
        follows = true;
    }
    return fixed;
}

void ConstraintLayoutEngine::addFixed(Record& record)
{
    bool follows = false;
    for (auto& constraint : fixedFor(record, follows)) {
        if (m_solver.addConstraint(constraint) == Status::ok)
            record.fixed.push_back(constraint);
    }
    // Only a translating view's constants follow something without telling: its frame. A guide's
    // insets come from setters that rebuild it.
    record.followsFrame = follows && record.view;
}

void ConstraintLayoutEngine::removeFixed(Record& record)
{
    for (const auto& constraint : record.fixed)
        m_solver.removeConstraint(constraint);
    record.fixed.clear();
    record.followsFrame = false;
}

// Brings the fixed constraints of a frame or insets up to date by changing their constants (a
// conflict rebuilds the item); false when nothing changed.
bool ConstraintLayoutEngine::syncFixed(Record& record)
{
    bool follows = false;
    auto wanted = fixedFor(record, follows);
    if (wanted.size() != record.fixed.size()) {
        rebuild(record);
        return true;
    }
    bool changed = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i].constant() == record.fixed[i].constant())
            continue;
        changed = true;
        if (m_solver.setConstant(record.fixed[i], wanted[i].constant()) != Status::ok) {
            rebuild(record);
            return true;
        }
    }
    return changed;
}

// The item's fixed constraints are made again and the host's constraints that use it re-solved, so
// that a conflict refuses a host constraint, never the frame the code set.
void ConstraintLayoutEngine::rebuild(Record& record)
{
    LayoutConstraintList affected;
    for (const auto& constraint : users(record)) {
        Entry& entry = *m_entries.at(constraint.get());
        if (entry.inSolver) {
            unsolve(*constraint, entry);
            affected.push_back(constraint);
        }
    }
    removeFixed(record);
    addFixed(record);
    for (const auto& constraint : affected)
        solve(*constraint, *m_entries.at(constraint.get()), true);
    retryRefused();
}

// The active constraints that touch the record, in the order they were activated.
LayoutConstraintList ConstraintLayoutEngine::users(const Record& record) const
{
    LayoutConstraintList list;
    list.reserve(record.users.size());
    for (LayoutConstraint* constraint : record.users)
        list.push_back(constraint->shared_from_this());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->m_order < b->m_order; });
    return list;
}

void ConstraintLayoutEngine::use(Entry& entry, LayoutConstraint& constraint)
{
    for (Record* record : entry.touched)
        record->users.insert(&constraint);
}

// ---- expressions

// The attribute in the bounds space of `space`, an ancestor of the item (or the item itself).
Expression ConstraintLayoutEngine::expression(
    LayoutItem& item, LayoutAttribute attribute, const View* space, std::vector<Record*>& touched)
{
    Record& record = acquire(item);
    touched.push_back(&record);
    bool horizontal = isHorizontal(attribute);
    if (attribute == LayoutAttribute::width)
        return record.w;
    if (attribute == LayoutAttribute::height)
        return record.h;
    Expression origin;
    if (item.layoutView() != space) {
        origin = horizontal ? record.x : record.y;
        for (auto container = item.layoutContainer(); container && container.get() != space;
             container = container->superview()) {
            Record& between = acquire(*container);
            touched.push_back(&between);
            origin += horizontal ? between.x : between.y;
        }
    }
    const Variable& size = horizontal ? record.w : record.h;
    switch (attribute) {
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
    case LayoutAttribute::bottom:
        return origin + size;
    case LayoutAttribute::centerX:
    case LayoutAttribute::centerY:
        return origin + Expression(size) * 0.5;
    case LayoutAttribute::notAnAttribute:
    case LayoutAttribute::left:
    case LayoutAttribute::leading:
    case LayoutAttribute::top:
    case LayoutAttribute::width:
    case LayoutAttribute::height:
        return origin;
    }
    return origin;
}

// ---- constraints

void ConstraintLayoutEngine::activate(LayoutConstraint& constraint)
{
    LayoutItem* first = constraint.firstItem();
    LayoutItem* second = constraint.secondItem();
    const View* space = nullptr;
    if (first && (second || !constraint.secondAnchor()))
        space = commonAncestor(*first, second);
    if (!space) {
        report(LayoutConstraintReport::Kind::noCommonAncestor, &constraint,
            "Unable to activate constraint " + constraint.description()
                + " because its items have no common ancestor");
        return;
    }
    install(constraint, *const_cast<View*>(space));

    auto entry = std::make_unique<Entry>();
    Expression left = expression(*first, constraint.firstAttribute(), space, entry->touched);
    Expression right = constraint.m_constant;
    if (second)
        right += expression(*second, constraint.secondAttribute(), space, entry->touched)
            * constraint.m_multiplier;
    entry->constraint.emplace(left, constraint.m_relation, right, clampedPriority(constraint.m_priority));
    Entry& stored = *m_entries.emplace(&constraint, std::move(entry)).first->second;
    use(stored, constraint);
    solve(constraint, stored, true);
    changed(constraint);
}

// Active from here on, in the view's list, numbered in the order of activation.
void ConstraintLayoutEngine::install(LayoutConstraint& constraint, View& view)
{
    constraint.m_active = true;
    constraint.m_installedOn = &view;
    constraint.m_order = ++m_activations;
    view.m_constraints.emplace(constraint.m_order, constraint.shared_from_this());
}

void ConstraintLayoutEngine::uninstall(LayoutConstraint& constraint)
{
    if (View* installed = constraint.m_installedOn)
        installed->m_constraints.erase(constraint.m_order);
    constraint.m_installedOn = nullptr;
    constraint.m_active = false;
}

void ConstraintLayoutEngine::deactivate(LayoutConstraint& constraint)
{
    auto keep = constraint.shared_from_this(); // the installed list may hold the last reference
    changed(constraint);
    uninstall(constraint);
    constraintWillBeDestroyed(constraint);
}

void ConstraintLayoutEngine::constraintWillBeDestroyed(LayoutConstraint& constraint)
{
    auto found = m_entries.find(&constraint);
    if (found == m_entries.end())
        return;
    auto entry = std::move(found->second);
    m_entries.erase(found);
    m_refused.erase(constraint.m_order);
    bool wasSolved = entry->inSolver;
    unsolve(constraint, *entry);
    for (Record* record : entry->touched)
        record->users.erase(&constraint);
    for (Record* record : entry->touched)
        release(*record);
    if (wasSolved)
        retryRefused();
}

// Into the solver; a refusal keeps the constraint active but out of the layout until it fits.
bool ConstraintLayoutEngine::solve(LayoutConstraint& constraint, Entry& entry, bool reportRefusal)
{
    if (entry.inSolver || !entry.constraint)
        return entry.inSolver;
    entry.constraint
        = remade(*entry.constraint, constraint.m_constant, clampedPriority(constraint.m_priority));
    Status status = m_solver.addConstraint(*entry.constraint);
    if (status == Status::ok) {
        entry.inSolver = true;
        m_refused.erase(constraint.m_order);
        return true;
    }
    m_refused.emplace(constraint.m_order, &constraint);
    if (reportRefusal) {
        if (status == Status::unsatisfiable)
            report(LayoutConstraintReport::Kind::unsatisfiable, &constraint,
                "Unable to simultaneously satisfy constraints: " + constraint.description()
                    + " conflicts with the required constraints already in the layout; it is left out");
        else
            report(LayoutConstraintReport::Kind::internalFailure, &constraint,
                std::string("The layout could not take constraint ") + constraint.description() + ": "
                    + Layout::description(status));
    }
    return false;
}

// Out of the solver until solved again (by the caller, or by a retry once it is refused).
void ConstraintLayoutEngine::unsolve(LayoutConstraint&, Entry& entry)
{
    if (entry.inSolver && entry.constraint)
        m_solver.removeConstraint(*entry.constraint);
    entry.inSolver = false;
}

// The refused constraints, in the order they were activated: an earlier one gets in first.
void ConstraintLayoutEngine::retryRefused()
{
    if (m_refused.empty())
        return;
    std::vector<LayoutConstraint*> refused;
    refused.reserve(m_refused.size());
    for (const auto& [order, constraint] : m_refused)
        refused.push_back(constraint);
    for (LayoutConstraint* constraint : refused) {
        auto found = m_entries.find(constraint);
        if (found != m_entries.end() && !found->second->inSolver)
            solve(*constraint, *found->second, false);
    }
}

void ConstraintLayoutEngine::constantDidChange(LayoutConstraint& constraint)
{
    auto found = m_entries.find(&constraint);
    if (found == m_entries.end())
        return;
    Entry& entry = *found->second;
    if (entry.inSolver) {
        Status status = m_solver.setConstant(*entry.constraint, constraint.m_constant);
        if (status != Status::ok) {
            // Out of the layout with its new constant, as a new constraint would be.
            unsolve(constraint, entry);
            solve(constraint, entry, true);
        }
    } else {
        solve(constraint, entry, false);
    }
    changed(constraint);
}

void ConstraintLayoutEngine::priorityDidChange(LayoutConstraint& constraint)
{
    auto found = m_entries.find(&constraint);
    if (found == m_entries.end())
        return;
    Entry& entry = *found->second;
    bool wasSolved = entry.inSolver;
    unsolve(constraint, entry);
    solve(constraint, entry, true);
    if (wasSolved)
        retryRefused();
    changed(constraint);
}

void ConstraintLayoutEngine::changed(LayoutConstraint& constraint)
{
    if (View* installed = constraint.m_installedOn) {
        installed->setNeedsLayout();
        if (auto superview = installed->superview())
            superview->setNeedsLayout();
    }
    for (LayoutItem* item : { constraint.firstItem(), constraint.secondItem() }) {
        if (!item)
            continue;
        if (auto container = item->layoutContainer())
            container->setNeedsLayout();
    }
}

// ---- the hierarchy

// The constraints between the view's tree and the rest are installed on the view's ancestors; they
// are found through the items of the tree (what the move touches), and go nearest ancestor first,
// each ancestor's in the order they were activated. A tree none of whose items a constraint names
// (the common case: views framed by hand) costs a look at each view and a look-up per layout guide,
// and allocates nothing unless it is more than two levels deep.
void ConstraintLayoutEngine::viewWillLeaveSuperview(View& view)
{
    if (view.m_superview.expired() || m_entries.empty())
        return;
    std::unordered_set<LayoutConstraint*> naming;
    auto collect = [&](const LayoutItem* item) {
        auto found = m_records.find(item);
        if (found != m_records.end())
            naming.insert(found->second->users.begin(), found->second->users.end());
    };
    // A view has a record exactly when it is in the constraint layout (its flag says so).
    auto collectView = [&](const View& at) {
        if (at.m_inConstraintLayout)
            collect(&at);
        for (const auto& guide : at.m_ownGuides) // made when first asked for
            if (guide)
                collect(guide.get());
        for (const auto& guide : at.m_layoutGuides)
            collect(guide.get());
    };
    // Subviews without subviews are looked at in place; only deeper trees wait on the stack.
    std::vector<const View*> pending;
    auto visit = [&](const View& at) {
        collectView(at);
        for (const auto& subview : at.m_subviews) {
            if (subview->m_subviews.empty())
                collectView(*subview);
            else
                pending.push_back(subview.get());
        }
    };
    visit(view);
    while (!pending.empty()) {
        const View* at = pending.back();
        pending.pop_back();
        visit(*at);
    }
    if (naming.empty()) {
        if (view.m_inConstraintLayout)
            m_fresh.push_back(&view); // its next container places it
        return;
    }
    std::unordered_map<const View*, std::size_t> ancestors;
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        ancestors.emplace(ancestor.get(), ancestors.size());
    auto inside = [&](LayoutItem* item) {
        const View* at = item ? start(*item) : nullptr;
        return at && at->isDescendant(&view);
    };
    std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, std::shared_ptr<LayoutConstraint>>> crossing;
    for (LayoutConstraint* constraint : naming) {
        auto installed = ancestors.find(constraint->m_installedOn);
        if (installed == ancestors.end())
            continue;
        LayoutItem* second = constraint->secondItem() ? constraint->secondItem() : constraint->firstItem();
        if (inside(constraint->firstItem()) != inside(second))
            crossing.push_back(
                { { installed->second, constraint->m_order }, constraint->shared_from_this() });
    }
    std::sort(
        crossing.begin(), crossing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, constraint] : crossing)
        deactivate(*constraint);
    if (m_records.contains(&view))
        m_fresh.push_back(&view); // its next container places it
}

void ConstraintLayoutEngine::guideWillLeaveView(LayoutGuide& guide)
{
    auto found = m_records.find(&guide);
    if (found == m_records.end())
        return;
    LayoutConstraintList naming = users(*found->second);
    std::erase_if(naming, [&](const auto& constraint) {
        return constraint->firstItem() != &guide && constraint->secondItem() != &guide;
    });
    for (const auto& constraint : naming)
        deactivate(*constraint);
}

// From the item's destructor: the item can no longer be asked anything. A view has already let go
// of the constraints installed on it.
void ConstraintLayoutEngine::itemWillBeDestroyed(LayoutItem& item)
{
    m_toPlace.erase(&item);
    auto found = m_records.find(&item);
    if (found == m_records.end())
        return;
    found->second->view = nullptr; // gone already
    LayoutConstraintList using_ = users(*found->second);
    for (const auto& constraint : using_) {
        if (View* installed = constraint->m_installedOn;
            installed && static_cast<LayoutItem*>(installed) != &item) {
            installed->setNeedsLayout();
            installed->m_constraints.erase(constraint->m_order);
        }
        constraint->m_installedOn = nullptr;
        constraint->m_active = false;
        constraintWillBeDestroyed(*constraint);
    }
    found = m_records.find(&item);
    if (found != m_records.end()) {
        found->second->uses = 1;
        release(*found->second);
    }
}

void ConstraintLayoutEngine::itemDidChange(LayoutItem& item)
{
    auto rebuildIfPresent = [&](const LayoutItem* one) {
        auto found = m_records.find(one);
        if (found != m_records.end())
            rebuild(*found->second);
    };
    rebuildIfPresent(&item);
    if (const View* view = item.layoutView()) {
        for (const auto& guide : view->m_ownGuides) {
            if (guide)
                rebuildIfPresent(guide.get());
        }
    }
}

// A translating view's frame goes into the solver at the next pass; a placed view set from outside
// is put back by its container's next pass.
void ConstraintLayoutEngine::frameDidChange(View& view)
{
    if (m_placing)
        return;
    auto found = m_records.find(&view);
    if (found == m_records.end())
        return;
    Record& record = *found->second;
    if (record.followsFrame && !record.frameSet) {
        record.frameSet = true;
        m_framesSet.push_back(&view);
    } else if (!record.followsFrame && !record.displaced) {
        record.displaced = true;
        m_displaced.push_back(&view);
    }
}

void ConstraintLayoutEngine::intrinsicContentSizeDidChange(View& view)
{
    if (!view.m_inConstraintLayout)
        return;
    auto found = m_records.find(&view);
    if (found == m_records.end() || view.translatesAutoresizingMaskIntoConstraints())
        return;
    rebuild(*found->second);
    if (auto container = view.superview())
        container->setNeedsLayout();
}

// ---- the layout pass

// The frames set since the last pass go into the solver.
void ConstraintLayoutEngine::syncFrames()
{
    if (m_framesSet.empty())
        return;
    auto items = std::move(m_framesSet);
    m_framesSet.clear();
    for (const LayoutItem* item : items) {
        auto found = m_records.find(item);
        if (found == m_records.end() || !found->second->frameSet)
            continue;
        found->second->frameSet = false;
        syncFixed(*found->second);
    }
}

namespace {

CoreGraphics::Rect solvedFrame(
    const Layout::Solver& solver, const Variable& x, const Variable& y, const Variable& w, const Variable& h)
{
    const double scale = pixelScale();
    auto roundToPixel = [scale](double value) { return std::round(value * scale) / scale; };
    double left = roundToPixel(solver.value(x));
    double top = roundToPixel(solver.value(y));
    double right = roundToPixel(solver.value(x) + solver.value(w));
    double bottom = roundToPixel(solver.value(y) + solver.value(h));
    return CoreGraphics::Rect { left, top, std::max(0.0, right - left), std::max(0.0, bottom - top) };
}

} // namespace

// Views whose frames the new solution moves have their containers laid out too: the items whose
// values the solver changed since the last pass, and the new ones. Each goes on its container's list
// of items to place, with the placed views whose frames were set from outside (those wait for their
// container's next pass, as before).
void ConstraintLayoutEngine::noteMoved(const View& view)
{
    ++m_passes;
    auto check = [&](Record& record, bool mark) {
        if (record.checkedInPass == m_passes)
            return;
        record.checkedInPass = m_passes;
        const LayoutItem* item = record.item;
        const View* itemView = item->layoutView();
        auto* guide = itemView ? nullptr : dynamic_cast<const LayoutGuide*>(item);
        bool placed = itemView ? !itemView->translatesAutoresizingMaskIntoConstraints()
                               : guide && guide->kind() == LayoutGuide::Kind::custom;
        if (!placed)
            return;
        CoreGraphics::Rect now = itemView ? untransformedFrame(*itemView) : guide->m_layoutFrame;
        if (now == solvedFrame(m_solver, record.x, record.y, record.w, record.h))
            return;
        auto container = item->layoutContainer();
        if (!container)
            return;
        if (itemView && record.queuedIn != container.get()) {
            record.queuedIn = container.get();
            m_toPlace[container.get()].push_back(item);
        }
        if (mark && container.get() != &view)
            container->setNeedsLayout();
    };
    double scale = pixelScale();
    if (m_solver.takeChangedVariables(m_changedBuffer) && scale == m_scale) {
        for (const void* identity : m_changedBuffer) {
            if (auto found = m_byVariable.find(identity); found != m_byVariable.end())
                check(*found->second, true);
        }
    } else {
        m_scale = scale;
        for (auto& [item, record] : m_records)
            check(*record, true);
    }
    auto fresh = std::move(m_fresh);
    m_fresh.clear();
    for (const LayoutItem* item : fresh) {
        if (auto found = m_records.find(item); found != m_records.end())
            check(*found->second, true);
    }
    auto displaced = std::move(m_displaced);
    m_displaced.clear();
    for (const LayoutItem* item : displaced) {
        if (auto found = m_records.find(item); found != m_records.end() && found->second->displaced) {
            found->second->displaced = false;
            check(*found->second, false);
        }
    }
}

void ConstraintLayoutEngine::layoutSubviews(View& view)
{
    syncFrames();
    noteMoved(view);
    auto solved
        = [&](const Record& record) { return solvedFrame(m_solver, record.x, record.y, record.w, record.h); };
    auto queued = m_toPlace.find(static_cast<const LayoutItem*>(&view));
    std::vector<const LayoutItem*> items;
    if (queued != m_toPlace.end()) {
        items = std::move(queued->second);
        m_toPlace.erase(queued);
    }
    m_placing = true;
    for (const LayoutItem* item : items) {
        auto found = m_records.find(item);
        if (found == m_records.end())
            continue;
        Record& record = *found->second;
        if (record.queuedIn == &view)
            record.queuedIn = nullptr;
        auto* subview = const_cast<View*>(item->layoutView());
        if (!subview || subview->superview().get() != &view
            || subview->translatesAutoresizingMaskIntoConstraints())
            continue;
        CoreGraphics::Rect frame = solved(record);
        if (frame == untransformedFrame(*subview))
            continue;
        auto bounds = subview->bounds();
        if (bounds.size != frame.size)
            subview->setBounds({ bounds.origin, frame.size });
        auto anchor = subview->layer()->anchorPoint();
        subview->setCenter(
            { frame.origin.x + anchor.x * frame.size.width, frame.origin.y + anchor.y * frame.size.height });
    }
    m_placing = false;
    for (const auto& guide : view.layoutGuides()) {
        auto found = m_records.find(guide.get());
        if (found != m_records.end())
            guide->m_layoutFrame = solved(*found->second);
    }
}

} // namespace UIKit
