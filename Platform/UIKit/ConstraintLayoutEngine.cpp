/*
 * Keeps one linear solver for all items and moves views and guides to where it puts them.
 * Activating a constraint writes both its sides as sums of the items' unknowns, acquiring a
 * counted Record for each item involved, and gives the result to the solver. A constraint the
 * solver refuses stays active as an Entry and is retried when something else leaves. Changes only
 * flag m_valuesChanged and ask views for layout; layoutSubviews() then refreshes the constants
 * that follow frames or insets and writes solved frames back. Records and entries are keyed by raw
 * pointers, so items and constraints must report their destruction.
 */
#include "Platform/UIKit/ConstraintLayoutEngine.h"

#include "Platform/UIKit/LayoutGuide.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace UIKit {

void sendLayoutConstraintReport(const LayoutConstraintReport& report); // LayoutConstraint.cpp

using Layout::Constraint;
using Layout::Expression;
using Layout::Relation;
using Layout::Status;
using Layout::Variable;

// The unknowns of one item and what holds them besides the host's constraints.
struct ConstraintLayoutEngine::Record {
    // Not owned, and also the key in m_records; itemWillBeDestroyed() has to remove the record
    // before the pointer dangles.
    LayoutItem* item = nullptr;
    // x and y are relative to the item's container, not to the window; expression() adds up the
    // containers' origins where it needs a higher space.
    Variable x, y, w, h;
    // One for each time an entry lists the record in touched, and one for each own-guide record
    // that names it as owner. At zero, release() erases it.
    std::size_t uses = 0;
    Record* owner = nullptr; // a view's own guide: the view's record, held while this one lives
    bool followsFrame = false; // its fixed constraints follow a frame or insets (m_fixedRecords)
    // Just those the solver accepted, kept because changing or removing one needs the same
    // constraint again.
    std::vector<Constraint> fixed; // in the solver
};

// An active constraint: its solver form (none when its item is gone) and the records it holds.
struct ConstraintLayoutEngine::Entry {
    std::optional<Constraint> constraint;
    // A record is listed as often as it was acquired, so a constraint between two edges of one
    // item lists it twice and releases it twice.
    std::vector<Record*> touched;
    // False for a refused constraint, which retryRefused() looks for.
    bool inSolver = false;
};

namespace {

// Set by the constructor and cleared by the destructor, so existing() can answer without creating
// an engine.
ConstraintLayoutEngine* s_existing = nullptr;

// Where the climb through the hierarchy begins: the view itself, or a guide's owning view. Null
// for a guide that has no owner.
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
    // A constraint on one item alone, such as a fixed width, belongs to the item's own view.
    if (!second || !a)
        return a;
    const View* b = start(*second);
    if (!b)
        return nullptr;
    // Climbing from the second item and testing whether the first lies inside makes the first hit
    // the nearest common view. A view counts as its own descendant, so one item may be the
    // ancestor of the other.
    for (const View* candidate = b; candidate; candidate = candidate->superview().get()) {
        if (a->isDescendant(candidate))
            return candidate;
    }
    return nullptr;
}

// Whatever is not listed counts as vertical, so expression() would use y and height for a
// horizontal attribute left out here.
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
    default:
        return false;
    }
}

// A view's frame without its transform: what constraints place (the bounds around the centre).
CoreGraphics::Rect untransformedFrame(const View& view)
{
    // Works back from centre and anchor point: a view with centre (70, 50), size 100 by 40 and
    // anchor (0.5, 0.5) has its origin at (20, 30). layoutSubviews() does the reverse when it
    // places a view.
    auto size = view.bounds().size;
    auto anchor = view.layer()->anchorPoint();
    auto position = view.center();
    return { position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width, size.height };
}

double pixelScale()
{
    double scale = Screen::main()->scale();
    // roundToPixel() divides by this, so a scale of zero or less becomes 1.
    return scale > 0 ? scale : 1;
}

// Keeps terms and relation but takes a new constant and priority. This fits the host's constraints
// because expression() yields terms without constants, so the constraint's own constant is the
// entire constant part.
Constraint remade(const Constraint& constraint, double constant, float priority)
{
    return Constraint(Expression(constraint.terms()), constraint.relation(), Expression(constant), priority);
}

float clampedPriority(LayoutPriority priority)
{
    float value = priority.rawValue;
    // Written as a negation so that NaN, which fails every comparison, also becomes 1. Priorities
    // of 0, 250 and 1200 become 1, 250 and 1000.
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
    // An engine that was replaced as the registered one must not clear its successor's pointer.
    if (s_existing == this)
        s_existing = nullptr;
}

const std::shared_ptr<ConstraintLayoutEngine>& ConstraintLayoutEngine::shared()
{
    // Never destroyed: items and constraints that outlive static destruction still ask for it.
    static const auto* engine = new std::shared_ptr<ConstraintLayoutEngine>(std::make_shared<ConstraintLayoutEngine>());
    return *engine;
}

ConstraintLayoutEngine* ConstraintLayoutEngine::existing() noexcept
{
    return s_existing;
}

void ConstraintLayoutEngine::report(LayoutConstraintReport::Kind kind, LayoutConstraint* constraint, std::string message)
{
    std::shared_ptr<LayoutConstraint> shared;
    // Locking gives null, where shared_from_this() would throw, if no shared_ptr owns the
    // constraint; the message still describes it.
    if (constraint)
        shared = constraint->weak_from_this().lock();
    sendLayoutConstraintReport({ kind, std::move(shared), std::move(message) });
}

// ---- records

ConstraintLayoutEngine::Record& ConstraintLayoutEngine::acquire(LayoutItem& item)
{
    // Each call adds a use that one release() must give back. Only the first use makes unknowns
    // and adds the fixed constraints.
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
    // A view's own guide is fixed relative to its view's size, so the view's record must exist
    // before addFixed() builds terms from its unknowns.
    auto* guide = dynamic_cast<LayoutGuide*>(&item);
    if (guide && guide->kind() != LayoutGuide::Kind::custom) {
        if (auto owner = guide->owningView())
            record->owner = &acquire(*owner);
    }
    // The record sits on the heap behind a unique_ptr, so this reference and the pointers in
    // touched, owner and m_fixedRecords stay valid while the map grows.
    Record& result = *record;
    m_records.emplace(&item, std::move(record));
    addFixed(result);
    return result;
}

void ConstraintLayoutEngine::release(Record& record)
{
    if (--record.uses > 0)
        return;
    // The solver and m_fixedRecords must let go of the record before it is erased.
    removeFixed(record);
    // Copied out because the record is gone after the erase. The owner is released last, since the
    // guide's fixed constraints used its unknowns.
    Record* owner = record.owner;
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
        // Position and size are both pinned with four equalities, so the host's constraints have
        // to work around a frame set by code.
        if (view->translatesAutoresizingMaskIntoConstraints()) {
            auto frame = untransformedFrame(*view);
            fixed = { Constraint(record.x, Relation::equal, frame.origin.x),
                Constraint(record.y, Relation::equal, frame.origin.y),
                Constraint(record.w, Relation::equal, frame.size.width),
                Constraint(record.h, Relation::equal, frame.size.height) };
            follows = true;
        } else {
            // Each axis gets an upper bound at the hugging priority and a lower bound at the
            // compression resistance priority. With an intrinsic width of 80, hugging 250 and
            // resistance 750, a width of 120 at priority 500 stretches the view, but a width of 60
            // at 500 does not squeeze it. An axis without an intrinsic size gets neither bound.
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
        // The cast holds because acquire() sets an owner for guides only.
        auto* guide = static_cast<const LayoutGuide*>(record.item);
        const View& owner = *record.owner->item->layoutView();
        EdgeInsets insets = guideInsets(owner, guide->kind());
        const Record& o = *record.owner;
        // Measured in the owner's bounds: insets of 20 above and 34 below in a view 600 high give
        // y = 20 and a height of 600 - 54 = 546.
        fixed.emplace_back(record.y, Relation::equal, insets.top);
        fixed.emplace_back(record.h, Relation::equal, o.h - (insets.top + insets.bottom));
        if (guide->kind() != LayoutGuide::Kind::readableContent) {
            fixed.emplace_back(record.x, Relation::equal, insets.left);
            fixed.emplace_back(record.w, Relation::equal, o.w - (insets.left + insets.right));
        } else {
            // As wide as the margins allow up to the readable width, centred in them.
            Expression margins = o.w - (insets.left + insets.right);
            // Half the width left over goes on each side. With insets of 20 in a view 1000 wide,
            // margins is 960; a guide 600 wide would start at 20 + 360 * 0.5 = 200.
            fixed.emplace_back(record.x, Relation::equal, insets.left + (margins - record.w) * 0.5);
            fixed.emplace_back(record.w, Relation::lessThanOrEqual, margins);
            fixed.emplace_back(record.w, Relation::lessThanOrEqual, LayoutGuide::readableWidth);
            // Pulls the width up to the margins, but just under the top priority of 1000, so it
            // gives way to the readable width where that is narrower.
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
        // A constraint the solver refuses is not recorded, so removeFixed() takes out exactly what
        // went in.
        if (m_solver.addConstraint(constraint) == Status::ok)
            record.fixed.push_back(constraint);
    }
    // The flag keeps a record from being listed twice in m_fixedRecords.
    if (follows && !record.followsFrame)
        m_fixedRecords.push_back(&record);
    record.followsFrame = follows;
}

void ConstraintLayoutEngine::removeFixed(Record& record)
{
    for (const auto& constraint : record.fixed)
        m_solver.removeConstraint(constraint);
    record.fixed.clear();
    if (record.followsFrame)
        std::erase(m_fixedRecords, &record);
    record.followsFrame = false;
}

// Brings the fixed constraints of a frame or insets up to date by changing their constants (a
// conflict rebuilds the item); false when nothing changed.
bool ConstraintLayoutEngine::syncFixed(Record& record)
{
    bool follows = false;
    auto wanted = fixedFor(record, follows);
    // The two lists are matched by position, which works only while they are equally long;
    // otherwise the item is rebuilt.
    if (wanted.size() != record.fixed.size()) {
        rebuild(record);
        return true;
    }
    bool changed = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // fixedFor() emits constraints in a set order, so the same index means the same edge or
        // size. A view moved from x = 10 to x = 30 changes just the constant of its x equality.
        if (wanted[i].constant() == record.fixed[i].constant())
            continue;
        changed = true;
        if (m_solver.setConstant(record.fixed[i], wanted[i].constant()) != Status::ok) {
            // rebuild() replaces record.fixed with up-to-date constraints, so the loop must stop
            // here.
            rebuild(record);
            return true;
        }
    }
    if (changed)
        m_valuesChanged = true;
    return changed;
}

// The item's fixed constraints are made again and the host's constraints that use it re-solved, so
// that a conflict refuses a host constraint, never the frame the code set.
void ConstraintLayoutEngine::rebuild(Record& record)
{
    std::vector<LayoutConstraint*> affected;
    // The host's constraints that use the item come out before its fixed ones are replaced; left
    // in, they could make the solver refuse the new frame.
    for (auto& [constraint, entry] : m_entries) {
        if (entry->inSolver && std::find(entry->touched.begin(), entry->touched.end(), &record) != entry->touched.end()) {
            unsolve(*entry);
            affected.push_back(const_cast<LayoutConstraint*>(constraint));
        }
    }
    removeFixed(record);
    addFixed(record);
    // Each goes back in against the new fixed constraints, and one that no longer fits is
    // reported.
    for (auto* constraint : affected)
        solve(*constraint, *m_entries.at(constraint), true);
    // The change may also have made room for constraints that were refused earlier.
    retryRefused();
    m_valuesChanged = true;
}

// ---- expressions

// The attribute in the bounds space of `space`, an ancestor of the item (or the item itself).
Expression ConstraintLayoutEngine::expression(
    LayoutItem& item, LayoutAttribute attribute, const View* space, std::vector<Record*>& touched)
{
    Record& record = acquire(item);
    // Every acquire() here is noted in touched, as that list is what constraintWillBeDestroyed()
    // releases.
    touched.push_back(&record);
    bool horizontal = isHorizontal(attribute);
    if (attribute == LayoutAttribute::width)
        return record.w;
    if (attribute == LayoutAttribute::height)
        return record.h;
    Expression origin;
    // The space itself starts at zero in its own bounds, so its origin stays an empty expression.
    // A guide has no view and so takes this branch.
    if (item.layoutView() != space) {
        origin = horizontal ? record.x : record.y;
        // Adds the origin of each container below `space`. For a label in a box in the root, the
        // label's right edge in the root is label.x + box.x + label.w: 10 + 20 + 50 = 80. The
        // boxes passed are held as well, since their unknowns are now part of the constraint.
        for (auto container = item.layoutContainer(); container && container.get() != space;
             container = container->superview()) {
            Record& between = acquire(*container);
            touched.push_back(&between);
            origin += horizontal ? between.x : between.y;
        }
    }
    const Variable& size = horizontal ? record.w : record.h;
    // Leading and trailing are treated as left and right, whatever the writing direction.
    switch (attribute) {
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
    case LayoutAttribute::bottom:
        return origin + size;
    case LayoutAttribute::centerX:
    case LayoutAttribute::centerY:
        return origin + Expression(size) * 0.5;
    default:
        return origin;
    }
}

// ---- constraints

void ConstraintLayoutEngine::activate(LayoutConstraint& constraint)
{
    LayoutItem* first = constraint.firstItem();
    LayoutItem* second = constraint.secondItem();
    const View* space = nullptr;
    // A second anchor whose item is gone leaves `space` null; otherwise the constraint would pass
    // for one against a plain constant.
    if (first && (second || !constraint.secondAnchor()))
        space = commonAncestor(*first, second);
    if (!space) {
        report(LayoutConstraintReport::Kind::noCommonAncestor, &constraint,
            "Unable to activate constraint " + constraint.description()
                + " because its items have no common ancestor");
        return;
    }
    auto* installed = const_cast<View*>(space);
    constraint.m_active = true;
    constraint.m_installedOn = installed;
    // This list holds the strong reference to the active constraint; m_entries knows it only by
    // address.
    installed->m_constraints.push_back(constraint.shared_from_this());

    auto entry = std::make_unique<Entry>();
    // Both sides are written in the bounds of the common ancestor, so that edges of items in
    // different containers can be compared.
    Expression left = expression(*first, constraint.firstAttribute(), space, entry->touched);
    // The right side is constant + multiplier * second: half of another width plus 8 becomes 8 +
    // other.w * 0.5.
    Expression right = constraint.m_constant;
    if (second)
        right += expression(*second, constraint.secondAttribute(), space, entry->touched) * constraint.m_multiplier;
    entry->constraint.emplace(left, constraint.m_relation, right, clampedPriority(constraint.m_priority));
    Entry& stored = *m_entries.emplace(&constraint, std::move(entry)).first->second;
    // A refusal is reported, but the constraint stays active and its entry stays in the map.
    solve(constraint, stored, true);
    changed(constraint);
}

void ConstraintLayoutEngine::deactivate(LayoutConstraint& constraint)
{
    auto keep = constraint.shared_from_this(); // the installed list may hold the last reference
    // Must come before m_installedOn is cleared, because changed() uses it to find the views to
    // lay out.
    changed(constraint);
    if (View* installed = constraint.m_installedOn)
        std::erase(installed->m_constraints, keep);
    constraint.m_installedOn = nullptr;
    constraint.m_active = false;
    constraintWillBeDestroyed(constraint);
}

void ConstraintLayoutEngine::constraintWillBeDestroyed(LayoutConstraint& constraint)
{
    auto found = m_entries.find(&constraint);
    if (found == m_entries.end())
        return;
    // Taken out of the map first, so that retryRefused() below does not find it and put it back
    // into the solver.
    auto entry = std::move(found->second);
    m_entries.erase(found);
    bool wasSolved = entry->inSolver;
    // Leaves the solver before the records go, as its terms use their unknowns.
    unsolve(*entry);
    for (Record* record : entry->touched)
        release(*record);
    // A constraint that was solved may have been what kept others out.
    if (wasSolved)
        retryRefused();
    m_valuesChanged = true;
}

// Into the solver; a refusal keeps the constraint active but out of the layout until it fits.
bool ConstraintLayoutEngine::solve(LayoutConstraint& constraint, Entry& entry, bool reportRefusal)
{
    if (entry.inSolver || !entry.constraint)
        return entry.inSolver;
    // Rebuilt from the current constant and priority, which may have changed while the constraint
    // was out of the solver.
    entry.constraint = remade(*entry.constraint, constraint.m_constant, clampedPriority(constraint.m_priority));
    Status status = m_solver.addConstraint(*entry.constraint);
    if (status == Status::ok) {
        entry.inSolver = true;
        return true;
    }
    // Retries pass false, so a conflict that persists is not reported again on each attempt.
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

void ConstraintLayoutEngine::unsolve(Entry& entry)
{
    // Does nothing for a refused constraint, so callers need not check the state first.
    if (entry.inSolver && entry.constraint)
        m_solver.removeConstraint(*entry.constraint);
    entry.inSolver = false;
}

void ConstraintLayoutEngine::retryRefused()
{
    // Runs in the map's order, not by priority or age. solve() alters entries in place and neither
    // adds nor removes any, so the iteration stays valid.
    for (auto& [constraint, entry] : m_entries) {
        if (!entry->inSolver)
            solve(*const_cast<LayoutConstraint*>(constraint), *entry, false);
    }
}

void ConstraintLayoutEngine::constantDidChange(LayoutConstraint& constraint)
{
    auto found = m_entries.find(&constraint);
    if (found == m_entries.end())
        return;
    Entry& entry = *found->second;
    if (entry.inSolver) {
        // The usual path: just the constant moves, and the solver keeps the constraint in place.
        Status status = m_solver.setConstant(*entry.constraint, constraint.m_constant);
        if (status != Status::ok) {
            // Out of the layout with its new constant, as a new constraint would be.
            unsolve(entry);
            solve(constraint, entry, true);
        }
    } else {
        // A refused constraint may fit with its new constant; if not, nothing is reported.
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
    // A new priority is applied by taking the constraint out and adding it again, unlike a
    // constant, which is changed in place.
    unsolve(entry);
    solve(constraint, entry, true);
    // At its new priority it may leave room for constraints that were refused before.
    if (wasSolved)
        retryRefused();
    changed(constraint);
}

void ConstraintLayoutEngine::changed(LayoutConstraint& constraint)
{
    m_valuesChanged = true;
    // A view's layout pass places its subviews, not itself. A width constraint is installed on the
    // very view it sizes, so that view's superview has to be laid out as well.
    if (View* installed = constraint.m_installedOn) {
        installed->setNeedsLayout();
        if (auto superview = installed->superview())
            superview->setNeedsLayout();
    }
    // The items may sit deeper than the view the constraint is installed on, and their own
    // containers are what place them.
    for (LayoutItem* item : { constraint.firstItem(), constraint.secondItem() }) {
        if (!item)
            continue;
        if (auto container = item->layoutContainer())
            container->setNeedsLayout();
    }
}

// ---- the hierarchy

void ConstraintLayoutEngine::viewWillLeaveSuperview(View& view)
{
    // True for the leaving view and everything within it, including guides through their owning
    // view.
    auto inside = [&](LayoutItem* item) {
        const View* at = item ? start(*item) : nullptr;
        return at && at->isDescendant(&view);
    };
    // Collected first, because deactivate() erases from the lists being walked here.
    LayoutConstraintList crossing;
    // Must run while the view still has its superview. A constraint that reaches outside is
    // installed on a common ancestor, which lies above the view, so the search starts there.
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        for (const auto& constraint : ancestor->m_constraints) {
            // Without a second item the first stands in for it, so both sides agree and a
            // constraint on one item stays active.
            LayoutItem* second = constraint->secondItem() ? constraint->secondItem() : constraint->firstItem();
            if (inside(constraint->firstItem()) != inside(second))
                crossing.push_back(constraint);
        }
    }
    for (const auto& constraint : crossing)
        deactivate(*constraint);
}

void ConstraintLayoutEngine::guideWillLeaveView(LayoutGuide& guide)
{
    // deactivate() erases from m_entries, so the constraints are gathered before any is
    // deactivated.
    LayoutConstraintList naming;
    for (auto& [constraint, entry] : m_entries) {
        if (constraint->firstItem() == &guide || constraint->secondItem() == &guide)
            naming.push_back(const_cast<LayoutConstraint*>(constraint)->shared_from_this());
    }
    for (const auto& constraint : naming)
        deactivate(*constraint);
}

// From the item's destructor: the item can no longer be asked anything. A view has already let go
// of the constraints installed on it.
void ConstraintLayoutEngine::itemWillBeDestroyed(LayoutItem& item)
{
    auto found = m_records.find(&item);
    if (found == m_records.end())
        return;
    Record* record = found->second.get();
    LayoutConstraintList using_;
    for (auto& [constraint, entry] : m_entries) {
        // Looks at the touched records and not just at the two items, so constraints whose
        // expressions pass through this view as a container are found too.
        if (std::find(entry->touched.begin(), entry->touched.end(), record) != entry->touched.end())
            using_.push_back(const_cast<LayoutConstraint*>(constraint)->shared_from_this());
    }
    // Does the work of deactivate() without changed(), which would ask the dying item for its
    // container.
    for (const auto& constraint : using_) {
        if (View* installed = constraint->m_installedOn; installed && static_cast<LayoutItem*>(installed) != &item) {
            installed->setNeedsLayout();
            std::erase(installed->m_constraints, constraint);
        }
        constraint->m_installedOn = nullptr;
        constraint->m_active = false;
        constraintWillBeDestroyed(*constraint);
    }
    // Looked up again, because releasing the last constraint may already have erased the record.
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
        // The view's own guides have fixed constraints built from its insets, so they are made
        // again with it. Slots may be empty, and guides no constraint uses have no record.
        for (const auto& guide : view->m_ownGuides) {
            if (guide)
                rebuildIfPresent(guide.get());
        }
    }
}

void ConstraintLayoutEngine::intrinsicContentSizeDidChange(View& view)
{
    auto found = m_records.find(&view);
    // A translating view is held by its frame, so its intrinsic size plays no part in the solver.
    if (found == m_records.end() || view.translatesAutoresizingMaskIntoConstraints())
        return;
    // The layout pass would not notice the new size, since only records that follow a frame or
    // insets are synced there. An axis may also gain or lose its bounds, which changing constants
    // cannot express.
    rebuild(*found->second);
    if (auto container = view.superview())
        container->setNeedsLayout();
}

// ---- the layout pass

void ConstraintLayoutEngine::layoutSubviews(View& view)
{
    // A copy, because syncFixed() may rebuild an item, which removes and re-adds entries in
    // m_fixedRecords.
    auto following = m_fixedRecords;
    for (Record* record : following) {
        // The copied pointer is compared by address before it is used, in case the record left the
        // list during an earlier sync.
        if (std::find(m_fixedRecords.begin(), m_fixedRecords.end(), record) == m_fixedRecords.end())
            continue;
        syncFixed(*record);
    }
    const double scale = pixelScale();
    auto roundToPixel = [scale](double value) { return std::round(value * scale) / scale; };
    // Rounds edges and derives the size from them, so items that share an edge still meet. At
    // scale 2, x = 10.3 and w = 20.3 give edges 10.5 and 30.5 and a width of 20; rounding the
    // width by itself would give 20.5 and end at 31. A negative solved size becomes zero.
    auto solvedFrame = [&](const Record& record) {
        double x = m_solver.value(record.x);
        double y = m_solver.value(record.y);
        double left = roundToPixel(x);
        double top = roundToPixel(y);
        double right = roundToPixel(x + m_solver.value(record.w));
        double bottom = roundToPixel(y + m_solver.value(record.h));
        return CoreGraphics::Rect { left, top, std::max(0.0, right - left), std::max(0.0, bottom - top) };
    };
    // All hosts share one solution, so a change made for this view can move items in other
    // containers. They are asked for layout here, and the view being laid out is skipped because
    // it is handled below.
    if (m_valuesChanged) {
        // Views whose frames the new solution moves have their containers laid out too.
        m_valuesChanged = false;
        for (auto& [item, record] : m_records) {
            const View* itemView = item->layoutView();
            auto* guide = itemView ? nullptr : dynamic_cast<const LayoutGuide*>(item);
            // Translating views keep the frame set by code, and a view's own guides follow that
            // view, so only the remaining views and custom guides are compared.
            bool placed = itemView ? !itemView->translatesAutoresizingMaskIntoConstraints()
                                   : guide && guide->kind() == LayoutGuide::Kind::custom;
            if (!placed)
                continue;
            CoreGraphics::Rect now = itemView ? untransformedFrame(*itemView) : guide->m_layoutFrame;
            if (now != solvedFrame(*record)) {
                if (auto container = item->layoutContainer(); container && container.get() != &view)
                    container->setNeedsLayout();
            }
        }
    }
    for (const auto& subview : view.subviews()) {
        if (subview->translatesAutoresizingMaskIntoConstraints())
            continue;
        // A subview that no constraint involves has no record and keeps its frame.
        auto found = m_records.find(subview.get());
        if (found == m_records.end())
            continue;
        CoreGraphics::Rect frame = solvedFrame(*found->second);
        if (frame == untransformedFrame(*subview))
            continue;
        auto bounds = subview->bounds();
        // Only the size is replaced; the bounds origin stays, so a scroll view keeps its offset.
        if (bounds.size != frame.size)
            subview->setBounds({ bounds.origin, frame.size });
        // Placed by centre and not by frame, so a transform on the view is left out of it. A
        // solved frame at (20, 30) of 100 by 40 with a middle anchor gives the centre (70, 50).
        auto anchor = subview->layer()->anchorPoint();
        subview->setCenter(
            { frame.origin.x + anchor.x * frame.size.width, frame.origin.y + anchor.y * frame.size.height });
    }
    // Guides have no bounds or centre, so their solved frame is stored directly.
    for (const auto& guide : view.layoutGuides()) {
        auto found = m_records.find(guide.get());
        if (found != m_records.end())
            guide->m_layoutFrame = solvedFrame(*found->second);
    }
}

} // namespace UIKit
