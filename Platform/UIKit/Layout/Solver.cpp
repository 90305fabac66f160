#include "Platform/UIKit/Layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// How the solver works.
//
// The tableau holds one row per equation in solved form, `basic = constant + sum of a * parametric`,
// over symbols of five kinds: the variables themselves (any sign), slacks (>= 0, one per inequality),
// errors (>= 0, how far a non-required constraint is off), dummies (always 0, one per required
// equation, so that it can be found again) and one artificial symbol while a hard case is added. A
// parametric symbol is 0, so a basic symbol's value is its row's constant. The tableau is feasible
// when every restricted basic symbol has a constant >= 0, and optimal when no parametric symbol can
// lower the objective.
//
// Priorities. The usual Cassowary strengths weigh levels by fixed factors (1, 1e3, 1e6), which
// lets enough weaker constraints outvote a stronger one and runs out of room for the platform's
// thousand values. Here the objective is a vector instead: one row per distinct non-required
// priority in use, highest first, each the sum of that priority's errors. Objectives are compared
// lexicographically (row by row, the first difference decides), so the simplex minimises the errors
// of 999 first and looks at 998 only among solutions that are optimal for 999: one 999 beats any
// number of 998s, and 999.5 beats 999. A reduced cost is the vector of a symbol's coefficients in
// those rows; its sign is the sign of its first non-zero entry, and ratios of the dual simplex are
// compared entry by entry the same way. A level row is made when its priority is first used and
// dropped when its last constraint goes.
//
// Adding a constraint builds its row from the current rows of its variables and picks a subject to
// make basic: a variable that no other row uses, else its own slack or error when that can be basic
// without breaking feasibility. Without one (a required constraint over existing symbols only), an
// artificial symbol equal to the row is minimised by the simplex: if it cannot reach 0, the
// constraint conflicts with the required ones; its row is dropped, which restores the system it
// came from (only that row mentions its symbols), and it is reported as unsatisfiable.
//
// Removing a constraint takes its errors out of the objective, pivots its marker (its slack, dummy
// or first error) into the basis by a ratio test that keeps feasibility, and drops that row; the
// system is then exactly the one without it. Changing a constant shifts the marker (only its own
// equation mentions it), which changes the constants of the rows it appears in and nothing else: the
// tableau stays optimal but may become infeasible, and the dual simplex restores feasibility from
// there, usually in a few pivots. If it cannot, the required constraints conflict, and the shift is
// undone.
//
// Termination. Both simplex variants use Bland's rule: the entering symbol is the lowest-numbered
// one that improves (primal) or the best ratio with ties to the lowest number (dual), and the
// leaving row is the best ratio with ties to the lowest-numbered basic symbol (primal) or the
// lowest-numbered infeasible row (dual). On exact numbers that cannot cycle. Rounding can still
// lead a run round, so a run far longer than the tableau needs first rebuilds the objective rows
// from their definitions, then counts ever larger costs as zero; an iteration limit proportional to
// the tableau ends it for good, reported as internalFailure. Nothing loops without bound.
//
// The check. Rounding can still break a required constraint when coefficients differ by six orders
// of magnitude in one constraint and values reach 1e6 or more (a pivot on a coefficient that is
// small beside the rest of its row multiplies the row's rounding). So every change ends with a
// check of the held required constraints over the variables whose values it moved (each required
// constraint is listed with its variables): each must hold to 1e-9 of the size of its terms (the
// constant and each coefficient times its value), or of 1 when they are smaller (a value that
// should be 0 may end a rounding away from it). When one does not, or a run hit its limit, the
// system the change asked for is solved again from scratch in a tableau of its own (the required
// constraints first, then the rest, each in the order it came; failing that, all in the order they
// came; failing that, the required constraints with the fewest terms first), which takes the place
// of this one only when every constraint went in and every required one holds. When none does, the
// system from before the change is tried the same way (a removal stays made: the values from before
// meet what is left); when that fails too, the change is undone in the tableau it left (an addition
// removed, a constant set back), which then holds exactly what it held before, however far rounding
// has taken it. The change answers internalFailure with the values of the last change that passed
// (kept beside each variable as they pass) pinned until one passes again, and the next change
// checks every required constraint. A required change refused as conflicting is tried once more on
// the required constraints alone, in a tableau of their own (in both the order they came and the
// fewest terms first); if they take it there, the refusal was rounding and the change is solved
// from scratch with it. Phase one's goal keeps and counts costs down to 1e-10 and, when no row
// limits a symbol that lowers it by the usual pivot test, any row whose coefficient lets it lower
// it serves, however small: a constraint whose solution lies far off (past 1e15, along a coefficient
// of 1e-9) is reached and not refused.
//
// Numbers. Coefficients within 1e-10 of zero are dropped as they arise. Decisions allow for
// rounding (see `tolerance`): objective rows drop costs within it, so a cost that counts as zero is
// zero and a pivot cannot scale it back over the line; pivot elements must be clear of it and of the
// rest of their row; ratios within a small margin tie. Freed rows and symbols are reused, so
// repeated changes do not grow the tableau.

namespace UIKit::Layout {

namespace {

// Coefficients smaller than this are dropped as they arise.
constexpr double epsilon = 1e-10;
// Decisions allow for rounding: a reduced cost improves below -1e-7, a pivot element counts above
// 1e-7, a row is infeasible below -1e-7, and an artificial or dummy row within 1e-7 of zero is zero.
constexpr double tolerance = 1e-7;
// Phase one counts smaller costs: the constraint it adds may lie far off, past values of 1e12, to
// be reached along directions that gain little a unit.
constexpr double phaseOneTolerance = 1e-10;

bool withinTolerance(double value)
{
    return std::fabs(value) <= tolerance;
}

// Ratio tests compare within a relative margin: closer ratios are ties, decided by number.
bool clearlyLess(double a, double b)
{
    return a < b - 1e-8 * std::max(1.0, std::fabs(b));
}
bool tied(double a, double b)
{
    return !clearlyLess(a, b) && !clearlyLess(b, a);
}

using Id = std::uint32_t;
constexpr Id none = std::numeric_limits<Id>::max();

enum class Kind : std::uint8_t { variable, slack, error, dummy, artificial };

bool isRestricted(Kind kind)
{
    return kind == Kind::slack || kind == Kind::error || kind == Kind::artificial;
}

struct Cell {
    Id symbol;
    double coefficient;
};

struct Row {
    Id basic = none; // none for an objective row
    bool objective = false;
    bool goal = false; // phase one's objective (see addWithArtificialVariable)
    double constant = 0;
    std::vector<Cell> cells; // sorted by symbol
};

struct Symbol {
    Kind kind = Kind::variable;
    Id row = none; // the row it is basic in
    std::unordered_set<Id> column; // the rows it appears in as a parametric
    const void* variable = nullptr; // the identity of the variable it is
    bool noted = false; // among the changed values not yet taken
    bool checkPending = false; // among the values the current change moved, to be checked
    bool costPending = false; // its objective costs changed since the candidates were updated
};

// A term of a constraint over its variable's symbol (which stays put while the constraint is held),
// for the check.
struct SymbolTerm {
    const Symbol* symbol;
    double coefficient;
};

bool validPriority(float priority)
{
    return priority >= 1 && priority <= requiredPriority;
}

} // namespace

const char* description(Status status) noexcept
{
    switch (status) {
    case Status::ok:
        return "ok";
    case Status::unsatisfiable:
        return "unsatisfiable";
    case Status::alreadyAdded:
        return "already added";
    case Status::notFound:
        return "not found";
    case Status::invalidArgument:
        return "invalid argument";
    case Status::internalFailure:
        return "internal failure";
    }
    return "unknown";
}

class Solver::Tableau {
public:
    Tableau() = default;
    ~Tableau() { removeAll(); }
    // A move takes the state whole: the containers move, so what points into them stays valid.
    Tableau(Tableau&&) = default;
    Tableau& operator=(Tableau&&) = default;

    // Each change is checked when done (see `settle`).
    Status add(const Constraint& constraint);
    Status remove(const Constraint& constraint);
    bool has(const Constraint& constraint) const { return m_constraints.contains(constraint.identity()); }
    Status setConstant(const Constraint& constraint, double constant);

    Status addEdit(const Variable& variable, float priority);
    Status removeEdit(const Variable& variable);
    bool hasEdit(const Variable& variable) const { return m_edits.contains(variable.identity()); }
    Status suggest(const Variable& variable, double value);

    double value(const Variable& variable) const;
    bool takeChangedVariables(std::vector<const void*>& identities);
    void removeAll();
    Size size() const;

private:
    struct Marker {
        Id symbol = none;
        double coefficient = 0; // in the constraint's own equation
    };
    struct ConstraintRecord {
        Constraint constraint;
        Marker marker; // slack, dummy or first error
        Marker other; // the error of a non-required constraint
        std::uint64_t sequence = 0; // the order of adding, for solving again from scratch
        std::vector<SymbolTerm> terms;
        mutable std::uint64_t checked = 0; // the check that last looked at it
    };
    struct VariableRecord {
        Variable variable;
        Id symbol;
        std::size_t uses;
        std::vector<const ConstraintRecord*> required; // the held required constraints that name it
        double good = 0; // its value when the last change passed the check
    };
    struct Level {
        Id row;
        std::size_t uses;
    };
    struct Edit {
        Variable variable;
        Constraint constraint;
    };

    // The changes themselves, unchecked.
    Status addOnce(const Constraint& constraint);
    Status removeOnce(const Constraint& constraint);
    Status setConstantOnce(const Constraint& constraint, double constant);

    // The check after each change: every held required constraint over a value that moved holds to
    // 1e-9 of the size of its terms, or of 1. When one does not, rounding has won over the tableau: the
    // system is solved again from scratch, and failing that, the system from before the change.
    struct Entry {
        Constraint constraint;
        std::optional<Variable> edit; // the edit variable it serves, if any
        std::uint64_t sequence; // the order it came in
    };
    bool requiredHold(bool changedHolds = true);
    bool holds(const ConstraintRecord& record) const;
    bool holds(const Constraint& constraint) const { return holds(m_constraints.at(constraint.identity())); }
    std::vector<Entry> entries() const;
    bool solveAgain(const std::vector<Entry>& entries);
    bool rebuild(const std::vector<Entry>& entries);
    template<class Prepare, class Undo>
    Status solveAgain(const std::vector<Entry>& target, Status success, const std::vector<Entry>* before,
        Prepare prepare, Undo undo);
    Status solveAgain(const std::vector<Entry>& target, Status success)
    {
        return solveAgain(
            target, success, nullptr, [](bool) {}, [] {});
    }
    double solvedValue(const void* identity) const;
    bool requiredAllow(const Constraint& constraint, double constant) const;

    // Storage.
    Id newSymbol(Kind kind);
    void releaseSymbol(Id symbol);
    Id newRow(bool objective = false);
    void releaseRow(Id row);
    Kind kind(Id symbol) const { return m_symbols[symbol].kind; }

    // Row arithmetic; every change of a row's cells keeps the columns in step.
    double coefficient(Id row, Id symbol) const;
    void addToCell(Id row, Id symbol, double delta);
    void removeCell(Id row, Id symbol);
    void addRow(Id target, Id source, double factor);
    void scaleRow(Id row, double factor);
    void solveFor(Id row, Id subject);
    void substitute(Id symbol, Id definition);
    void pivot(Id row, Id entering);
    void noteFeasibility(Id row);
    double pivotTolerance(Id row) const;

    // The simplex.
    std::vector<Id> objective() const;
    std::size_t iterationLimit() const { return 1000 + 50 * (m_rowsInUse + m_symbolsInUse); }
    Status optimize(const std::vector<Id>& objective, double costTolerance = tolerance);
    void refreshObjective(const std::vector<Id>& objective);
    Status dualOptimize(const std::vector<Id>& objective);
    template<class Move> Status movingConstant(Move move);
    Id enteringSymbol(const std::vector<Id>& objective, double costTolerance, int& direction, Id& level);
    Id leavingRow(Id entering, int direction, bool smallPivots = false) const;
    Id dualEnteringSymbol(Id row, const std::vector<Id>& objective) const;
    Id markerLeavingRow(Id marker) const;

    // Constraint bookkeeping.
    Id variableSymbol(const Variable& variable, std::vector<const void*>& created);
    void releaseVariable(const void* identity);
    Id acquireLevel(float priority);
    void releaseLevel(float priority);
    Id chooseSubject(Id row, const ConstraintRecord& record) const;
    bool allDummies(Id row) const;
    Status addWithArtificialVariable(Id row, const std::vector<Term>& terms, double constant);
    double size(const std::vector<Term>& terms, double constant) const;
    bool shift(const ConstraintRecord& record, double change);

    std::deque<Row> m_rows;
    std::vector<Id> m_freeRows;
    std::size_t m_rowsInUse = 0;
    std::deque<Symbol> m_symbols;
    std::vector<Id> m_freeSymbols;
    std::size_t m_symbolsInUse = 0;

    std::map<float, Level, std::greater<>> m_levels;
    std::unordered_map<const void*, VariableRecord> m_variables;
    std::unordered_map<const void*, ConstraintRecord> m_constraints;
    std::unordered_map<const void*, Edit> m_edits;
    std::uint64_t m_sequence = 0;

    // The variable symbols whose values the current change moved; all of them when `m_checkAll`.
    std::vector<Id> m_toCheck;
    bool m_checkAll = false;
    // The values of the last change that passed the check are the variables' `good`, kept up as the
    // moved ones pass, and those of the variables that left during the current change. Pinned: a
    // change failed, and the values read are these until a change passes.
    std::vector<std::pair<const void*, double>> m_goodReleased;
    bool m_pinned = false;

    // Basic symbols whose rows went below zero, while a dual simplex is due.
    bool m_trackingFeasibility = false;
    std::set<Id> m_infeasible;

    // The phase-one goal while a constraint is added through an artificial symbol.
    Id m_goal = none;
    Id m_artificial = none;

    // Variables whose values may have changed since they were last taken: the symbol, or none for a
    // variable that left the solver. Lost: too many to keep, any value may have changed.
    void noteSymbol(Id symbol);
    void noteRow(Id row);
    void noteReleased(const void* identity);
    std::vector<std::pair<const void*, Id>> m_changed;
    bool m_changesLost = false;

    // Reused buffers.
    std::vector<Cell> m_mergedCells;
    std::vector<Id> m_targets;
    std::vector<Id> m_substituted;
    std::vector<VariableRecord*> m_movedRecords;
    std::vector<VariableRecord*> m_recordOf; // by symbol, for variables
    std::uint64_t m_checks = 0;

    // The symbols that improve the level rows at the base tolerance (their first cost beyond it is
    // below zero, or off zero for a variable), so that finding the entering symbol of an ordinary run
    // looks at these and not at every cost. Symbols whose objective cells changed wait in
    // m_costsChanged.
    void costChanged(Id symbol)
    {
        if (!std::exchange(m_symbols[symbol].costPending, true))
            m_costsChanged.push_back(symbol);
    }
    void costsChanged(Id row);
    void updateCandidates();
    std::set<Id> m_candidates;
    std::vector<Id> m_costsChanged;
};

// Storage

namespace {

// A slot of `storage`, a freed one first, so that storage grows only to the most ever in use.
template<class T> Id takeSlot(std::deque<T>& storage, std::vector<Id>& freed)
{
    if (freed.empty()) {
        storage.emplace_back();
        return static_cast<Id>(storage.size() - 1);
    }
    Id id = freed.back();
    freed.pop_back();
    return id;
}

} // namespace

Id Solver::Tableau::newSymbol(Kind kind)
{
    Id id = takeSlot(m_symbols, m_freeSymbols);
    Symbol& symbol = m_symbols[id];
    symbol.kind = kind;
    symbol.row = none;
    symbol.costPending = false;
    symbol.checkPending = false;
    ++m_symbolsInUse;
    return id;
}

void Solver::Tableau::releaseSymbol(Id id)
{
    m_symbols[id].noted = false;
    m_symbols[id].checkPending = false;
    m_symbols[id].costPending = false;
    m_candidates.erase(id);
    m_symbols[id].variable = nullptr;
    // In exact arithmetic a symbol is gone from every row by the time it is released; this sweeps
    // up what rounding may have left.
    if (m_symbols[id].row != none)
        releaseRow(m_symbols[id].row);
    m_targets.assign(m_symbols[id].column.begin(), m_symbols[id].column.end());
    for (Id row : m_targets)
        removeCell(row, id);
    m_symbols[id].column.clear();
    m_freeSymbols.push_back(id);
    --m_symbolsInUse;
}

Id Solver::Tableau::newRow(bool objective)
{
    Id id = takeSlot(m_rows, m_freeRows);
    Row& row = m_rows[id];
    row.basic = none;
    row.objective = objective;
    row.goal = false;
    row.constant = 0;
    row.cells.clear();
    ++m_rowsInUse;
    return id;
}

void Solver::Tableau::releaseRow(Id id)
{
    Row& row = m_rows[id];
    costsChanged(id);
    if (row.basic != none)
        noteSymbol(row.basic);
    for (const Cell& cell : row.cells)
        m_symbols[cell.symbol].column.erase(id);
    row.cells.clear();
    if (row.basic != none)
        m_symbols[row.basic].row = none;
    row.basic = none;
    m_freeRows.push_back(id);
    --m_rowsInUse;
}

// Row arithmetic

namespace {

auto findCell(std::vector<Cell>& cells, Id symbol)
{
    return std::lower_bound(
        cells.begin(), cells.end(), symbol, [](const Cell& cell, Id id) { return cell.symbol < id; });
}

// Objective rows drop what is within the decision tolerance: a reduced cost that counts as zero is
// made zero, so that a pivot cannot scale it back over the line and undo the decision (a cycle).
// Phase one's goal keeps what other rows keep: its costs are in the units of one constraint, where
// a gain of 1e-9 a unit can be a long way to go (see addWithArtificialVariable).
double dropBelow(const Row& row)
{
    return row.objective && !row.goal ? tolerance : epsilon;
}

} // namespace

double Solver::Tableau::coefficient(Id row, Id symbol) const
{
    const std::vector<Cell>& cells = m_rows[row].cells;
    auto found = std::lower_bound(
        cells.begin(), cells.end(), symbol, [](const Cell& cell, Id id) { return cell.symbol < id; });
    return found != cells.end() && found->symbol == symbol ? found->coefficient : 0;
}

void Solver::Tableau::addToCell(Id row, Id symbol, double delta)
{
    std::vector<Cell>& cells = m_rows[row].cells;
    double drop = dropBelow(m_rows[row]);
    if (m_rows[row].objective)
        costChanged(symbol);
    auto found = findCell(cells, symbol);
    if (found != cells.end() && found->symbol == symbol) {
        found->coefficient += delta;
        if (std::fabs(found->coefficient) <= drop) {
            cells.erase(found);
            m_symbols[symbol].column.erase(row);
        }
    } else if (std::fabs(delta) > drop) {
        cells.insert(found, { symbol, delta });
        m_symbols[symbol].column.insert(row);
    }
}

void Solver::Tableau::removeCell(Id row, Id symbol)
{
    std::vector<Cell>& cells = m_rows[row].cells;
    auto found = findCell(cells, symbol);
    if (found != cells.end() && found->symbol == symbol) {
        cells.erase(found);
        m_symbols[symbol].column.erase(row);
        if (m_rows[row].objective)
            costChanged(symbol);
    }
}

// target += factor x source, by a merge of the two sorted rows.
void Solver::Tableau::addRow(Id target, Id source, double factor)
{
    Row& into = m_rows[target];
    const Row& from = m_rows[source];
    double drop = dropBelow(into);
    into.constant += factor * from.constant;
    if (from.constant != 0)
        noteRow(target);
    if (into.objective)
        costsChanged(source);
    m_mergedCells.clear();
    m_mergedCells.reserve(into.cells.size() + from.cells.size());
    auto mine = into.cells.begin();
    auto theirs = from.cells.begin();
    while (mine != into.cells.end() || theirs != from.cells.end()) {
        if (theirs == from.cells.end() || (mine != into.cells.end() && mine->symbol < theirs->symbol)) {
            m_mergedCells.push_back(*mine++);
        } else if (mine == into.cells.end() || theirs->symbol < mine->symbol) {
            double value = factor * theirs->coefficient;
            if (std::fabs(value) > drop) {
                m_mergedCells.push_back({ theirs->symbol, value });
                m_symbols[theirs->symbol].column.insert(target);
            }
            ++theirs;
        } else {
            double value = mine->coefficient + factor * theirs->coefficient;
            if (std::fabs(value) <= drop)
                m_symbols[mine->symbol].column.erase(target);
            else
                m_mergedCells.push_back({ mine->symbol, value });
            ++mine;
            ++theirs;
        }
    }
    into.cells.swap(m_mergedCells);
}

void Solver::Tableau::scaleRow(Id id, double factor)
{
    Row& row = m_rows[id];
    row.constant *= factor;
    if (row.constant != 0)
        noteRow(id);
    if (row.objective)
        costsChanged(id);
    for (Cell& cell : row.cells)
        cell.coefficient *= factor;
}

// The row reads 0 = constant + cells; afterwards subject = constant + cells.
void Solver::Tableau::solveFor(Id row, Id subject)
{
    double a = coefficient(row, subject);
    removeCell(row, subject);
    scaleRow(row, -1 / a);
    m_rows[row].basic = subject;
    m_symbols[subject].row = row;
    noteSymbol(subject);
}

// Replaces a symbol, now basic in `definition`, by that row wherever it is a parametric.
void Solver::Tableau::substitute(Id symbol, Id definition)
{
    m_substituted.assign(m_symbols[symbol].column.begin(), m_symbols[symbol].column.end());
    for (Id target : m_substituted) {
        if (target == definition)
            continue;
        double a = coefficient(target, symbol);
        removeCell(target, symbol);
        addRow(target, definition, a);
        noteFeasibility(target);
    }
}

// basic = c + a e + rest becomes e = (basic - c - rest) / a.
void Solver::Tableau::pivot(Id row, Id entering)
{
    Id leaving = m_rows[row].basic;
    double a = coefficient(row, entering);
    removeCell(row, entering);
    scaleRow(row, -1 / a);
    addToCell(row, leaving, 1 / a);
    m_rows[row].basic = entering;
    m_symbols[entering].row = row;
    m_symbols[leaving].row = none;
    noteSymbol(leaving);
    noteSymbol(entering);
    substitute(entering, row);
}

void Solver::Tableau::noteFeasibility(Id id)
{
    const Row& row = m_rows[id];
    if (m_trackingFeasibility && row.basic != none && isRestricted(kind(row.basic))
        && row.constant < -tolerance)
        m_infeasible.insert(row.basic);
}

// A pivot element must not be tiny beside the rest of its row: dividing by it would multiply the
// row's rounding errors into every row it is substituted into.
double Solver::Tableau::pivotTolerance(Id id) const
{
    double largest = 0;
    for (const Cell& cell : m_rows[id].cells)
        largest = std::max(largest, std::fabs(cell.coefficient));
    return std::max(tolerance, 1e-8 * largest);
}

// The simplex

std::vector<Id> Solver::Tableau::objective() const
{
    std::vector<Id> rows;
    rows.reserve(m_levels.size());
    for (const auto& [priority, level] : m_levels)
        rows.push_back(level.row);
    return rows;
}

// Bland's rule: the lowest-numbered symbol whose reduced cost (first non-zero coefficient down the
// levels) improves the objective. A restricted symbol improves by growing, so only a negative
// cost counts; a variable may move either way (direction -1: it decreases). Dummies never move.
// `level` is the objective row whose coefficient decided.
Id Solver::Tableau::enteringSymbol(
    const std::vector<Id>& objective, double costTolerance, int& direction, Id& level)
{
    auto decide = [&](Id symbol, const std::vector<Id>& rows) {
        for (Id row : rows) {
            double cost = coefficient(row, symbol);
            if (std::fabs(cost) <= costTolerance)
                continue;
            Kind symbolKind = kind(symbol);
            if ((isRestricted(symbolKind) && cost < 0) || symbolKind == Kind::variable) {
                direction = cost < 0 ? 1 : -1;
                level = row;
                return true;
            }
            return false;
        }
        return false;
    };
    if (costTolerance == tolerance && objective == this->objective()) {
        // The candidates, in increasing order: the first is the lowest-numbered that improves.
        updateCandidates();
        for (Id symbol : m_candidates) {
            if (decide(symbol, objective))
                return symbol;
        }
        return none;
    }
    // Phase one's goal, or a run that counts larger costs as zero: every cost of the rows.
    Id best = none;
    int bestDirection = 1;
    Id bestLevel = none;
    for (Id row : objective) {
        for (const Cell& cell : m_rows[row].cells) {
            if (cell.symbol < best && decide(cell.symbol, objective)) {
                best = cell.symbol;
                bestDirection = direction;
                bestLevel = level;
            }
        }
    }
    direction = bestDirection;
    level = bestLevel;
    return best;
}

void Solver::Tableau::costsChanged(Id row)
{
    for (const Cell& cell : m_rows[row].cells)
        costChanged(cell.symbol);
}

void Solver::Tableau::updateCandidates()
{
    for (Id symbol : m_costsChanged) {
        if (!std::exchange(m_symbols[symbol].costPending, false))
            continue;
        bool candidate = false;
        Kind symbolKind = kind(symbol);
        for (const auto& [priority, level] : m_levels) {
            double cost = coefficient(level.row, symbol);
            if (std::fabs(cost) <= tolerance)
                continue;
            candidate = (isRestricted(symbolKind) && cost < 0) || symbolKind == Kind::variable;
            break;
        }
        if (candidate)
            m_candidates.insert(symbol);
        else
            m_candidates.erase(symbol);
    }
    m_costsChanged.clear();
}

// The restricted row that limits the entering symbol first; ties go to the lowest-numbered basic
// symbol (Bland). Variables' rows never limit: they may take any value. A coefficient small beside
// the rest of its row is passed over as rounding, unless the step the other rows allow would take
// its row's basic symbol below zero by more than the tolerance: rounding does not make that much,
// and passing it over would leave the tableau infeasible. `smallPivots`: every coefficient of the
// right sign counts (those within 1e-10 of zero are gone already).
Id Solver::Tableau::leavingRow(Id entering, int direction, bool smallPivots) const
{
    Id best = none;
    Id bestBasic = none;
    double bestRatio = std::numeric_limits<double>::infinity();
    auto consider = [&](Id id, double ratio) {
        if (clearlyLess(ratio, bestRatio) || (tied(ratio, bestRatio) && m_rows[id].basic < bestBasic)) {
            best = id;
            bestBasic = m_rows[id].basic;
            bestRatio = std::min(ratio, bestRatio);
        }
    };
    bool passedOver = false;
    for (Id id : m_symbols[entering].column) {
        const Row& row = m_rows[id];
        if (row.basic == none || !isRestricted(kind(row.basic)))
            continue;
        double a = coefficient(id, entering) * direction;
        if (a >= 0)
            continue;
        if (!smallPivots && a >= -pivotTolerance(id)) {
            passedOver = true;
            continue;
        }
        consider(id, std::max(row.constant, 0.0) / -a);
    }
    if (!passedOver || best == none)
        return best;
    for (Id id : m_symbols[entering].column) {
        const Row& row = m_rows[id];
        if (row.basic == none || !isRestricted(kind(row.basic)))
            continue;
        double a = coefficient(id, entering) * direction;
        if (a < 0 && std::max(row.constant, 0.0) + a * bestRatio < -tolerance)
            consider(id, std::max(row.constant, 0.0) / -a);
    }
    return best;
}

// A run that goes on far longer than the tableau has rows is being led round by reduced costs that
// are rounding, not gains (Bland's rule cannot cycle on exact numbers): the first such stretch
// builds the objective rows again, each further one makes the cost that counts ten times larger,
// up to 1e-4, which ends it.
Status Solver::Tableau::optimize(const std::vector<Id>& objective, double costTolerance)
{
    std::size_t stretch = 100 + 2 * m_rowsInUse;
    for (std::size_t iteration = 0, limit = iterationLimit(); iteration < limit; ++iteration) {
        if (iteration > 0 && iteration % stretch == 0) {
            if (iteration == stretch)
                refreshObjective(objective);
            else
                costTolerance = std::min(costTolerance * 10, 1e-4);
        }
        int direction = 1;
        Id level = none;
        Id entering = enteringSymbol(objective, costTolerance, direction, level);
        if (entering == none)
            return Status::ok;
        Id leaving = leavingRow(entering, direction);
        // Phase one's goal is the artificial symbol, whose own row limits whatever lowers it, if only
        // through a small coefficient: any row that limits it serves rather than a constraint that
        // can hold being refused.
        if (leaving == none && level == m_goal)
            leaving = leavingRow(entering, direction, true);
        // Errors are never negative, so the objective has a lower bound and some row would limit a
        // symbol that truly improves it: this cost is rounding left over from earlier pivots.
        if (leaving == none)
            removeCell(level, entering);
        else
            pivot(leaving, entering);
    }
    return Status::internalFailure;
}

// Builds the objective rows again from their definitions (each the sum of its errors, the goal its
// artificial symbol), which clears what rounding and dropped small costs have left in them.
void Solver::Tableau::refreshObjective(const std::vector<Id>& objective)
{
    auto addSymbol = [&](Id row, Id symbol) {
        if (Id definition = m_symbols[symbol].row; definition != none)
            addRow(row, definition, 1);
        else
            addToCell(row, symbol, 1);
    };
    for (Id row : objective) {
        costsChanged(row);
        std::vector<Cell> cells = std::move(m_rows[row].cells);
        m_rows[row].cells.clear();
        for (const Cell& cell : cells)
            m_symbols[cell.symbol].column.erase(row);
        m_rows[row].constant = 0;
        if (row == m_goal) {
            addSymbol(row, m_artificial);
            continue;
        }
        for (const auto& [identity, record] : m_constraints) {
            // Required constraints have no level.
            auto level = m_levels.find(record.constraint.priority());
            if (level == m_levels.end() || level->second.row != row)
                continue;
            for (const Marker& marker : { record.marker, record.other }) {
                if (marker.symbol != none && kind(marker.symbol) == Kind::error)
                    addSymbol(row, marker.symbol);
            }
        }
    }
}

// The symbol that brings an infeasible row back up at the least cost to the objective: the smallest
// ratio reduced cost / coefficient, compared level by level (signed: below the first level a cost may
// be negative), ties to the lowest number. A cost is only known to within the tolerance, so two
// ratios closer than that uncertainty divided by their coefficients tie at that level. A variable's
// reduced cost is zero at an optimum, and so is, for this choice, one that a run ended on a looser
// tolerance left below zero: such ratios count as zero.
Id Solver::Tableau::dualEnteringSymbol(Id id, const std::vector<Id>& objective) const
{
    auto startsNegative = [&](Id symbol) {
        for (Id level : objective) {
            double cost = coefficient(level, symbol);
            if (!withinTolerance(cost))
                return cost < 0;
        }
        return false;
    };
    auto ratio = [&](Id symbol, double a, bool zero, Id level) {
        double cost = zero ? 0 : coefficient(level, symbol);
        return withinTolerance(cost) ? 0 : cost / a;
    };
    Id best = none;
    double bestCoefficient = 0;
    bool bestZero = false;
    double smallest = pivotTolerance(id);
    for (const Cell& cell : m_rows[id].cells) {
        Kind symbolKind = kind(cell.symbol);
        bool raises = (isRestricted(symbolKind) && cell.coefficient > smallest)
            || (symbolKind == Kind::variable && std::fabs(cell.coefficient) > smallest);
        if (!raises)
            continue;
        double a = std::fabs(cell.coefficient);
        bool zero = symbolKind == Kind::variable || startsNegative(cell.symbol);
        if (best == none) {
            best = cell.symbol;
            bestCoefficient = a;
            bestZero = zero;
            continue;
        }
        double margin = tolerance / a + tolerance / bestCoefficient;
        for (Id level : objective) {
            double mine = ratio(cell.symbol, a, zero, level);
            double theirs = ratio(best, bestCoefficient, bestZero, level);
            if (mine < theirs - margin) {
                best = cell.symbol;
                bestCoefficient = a;
                bestZero = zero;
                break;
            }
            if (mine > theirs + margin)
                break;
        }
    }
    return best;
}

Status Solver::Tableau::dualOptimize(const std::vector<Id>& objective)
{
    for (std::size_t iteration = 0, limit = iterationLimit(); iteration < limit; ++iteration) {
        Id row = none;
        while (!m_infeasible.empty()) {
            Id basic = *m_infeasible.begin();
            Id candidate = m_symbols[basic].row;
            if (candidate != none && m_rows[candidate].basic == basic
                && m_rows[candidate].constant < -tolerance) {
                row = candidate;
                break;
            }
            m_infeasible.erase(m_infeasible.begin());
        }
        if (row == none)
            return Status::ok;
        Id entering = dualEnteringSymbol(row, objective);
        // Nothing can raise the row: its basic symbol is below zero whatever the others do.
        if (entering == none) {
            m_infeasible.clear();
            return Status::unsatisfiable;
        }
        pivot(row, entering);
    }
    m_infeasible.clear();
    return Status::internalFailure;
}

// The row whose basic symbol leaves when a marker enters to be removed: a dummy's row first (it
// holds only dummies, so nothing moves), then the restricted rows by the ratio test that keeps
// them feasible, then a variable's row. Coefficients within the tolerance are rounding and never
// pivoted on while another choice exists; failing all, the largest one serves.
Id Solver::Tableau::markerLeavingRow(Id marker) const
{
    Id dummyRow = none, first = none, second = none, third = none, fallback = none;
    double firstRatio = std::numeric_limits<double>::infinity();
    double secondRatio = firstRatio;
    double dummyPivot = 0, thirdPivot = 0, fallbackPivot = 0;
    auto lower = [&](Id candidate, Id current) {
        return current == none || m_rows[candidate].basic < m_rows[current].basic;
    };
    for (Id id : m_symbols[marker].column) {
        const Row& row = m_rows[id];
        if (row.basic == none)
            continue;
        double a = coefficient(id, marker);
        if (std::fabs(a) > fallbackPivot) {
            fallback = id;
            fallbackPivot = std::fabs(a);
        }
        if (withinTolerance(a))
            continue;
        Kind basicKind = kind(row.basic);
        if (basicKind == Kind::dummy) {
            if (std::fabs(a) > dummyPivot) {
                dummyRow = id;
                dummyPivot = std::fabs(a);
            }
        } else if (basicKind == Kind::variable) {
            if (std::fabs(a) > thirdPivot) {
                third = id;
                thirdPivot = std::fabs(a);
            }
        } else if (a < 0) {
            double ratio = std::max(row.constant, 0.0) / -a;
            if (clearlyLess(ratio, firstRatio) || (tied(ratio, firstRatio) && lower(id, first))) {
                first = id;
                firstRatio = std::min(ratio, firstRatio);
            }
        } else {
            double ratio = std::max(row.constant, 0.0) / a;
            if (clearlyLess(ratio, secondRatio) || (tied(ratio, secondRatio) && lower(id, second))) {
                second = id;
                secondRatio = std::min(ratio, secondRatio);
            }
        }
    }
    for (Id choice : { dummyRow, first, second, third, fallback }) {
        if (choice != none)
            return choice;
    }
    return none;
}

// Constraint bookkeeping

Id Solver::Tableau::variableSymbol(const Variable& variable, std::vector<const void*>& created)
{
    auto [found, inserted]
        = m_variables.try_emplace(variable.identity(), VariableRecord { variable, none, 0, {}, 0 });
    if (inserted) {
        found->second.symbol = newSymbol(Kind::variable);
        m_symbols[found->second.symbol].variable = variable.identity();
        if (m_recordOf.size() <= found->second.symbol)
            m_recordOf.resize(m_symbols.size(), nullptr);
        m_recordOf[found->second.symbol] = &found->second;
        created.push_back(variable.identity());
    }
    return found->second.symbol;
}

void Solver::Tableau::releaseVariable(const void* identity)
{
    auto found = m_variables.find(identity);
    if (found == m_variables.end() || found->second.uses-- > 1)
        return;
    m_goodReleased.emplace_back(identity, found->second.good);
    noteReleased(identity);
    m_recordOf[found->second.symbol] = nullptr;
    releaseSymbol(found->second.symbol);
    m_variables.erase(found);
}

Id Solver::Tableau::acquireLevel(float priority)
{
    auto [found, inserted] = m_levels.try_emplace(priority, Level { none, 0 });
    if (inserted)
        found->second.row = newRow(true);
    ++found->second.uses;
    return found->second.row;
}

void Solver::Tableau::releaseLevel(float priority)
{
    auto found = m_levels.find(priority);
    if (found == m_levels.end() || --found->second.uses > 0)
        return;
    releaseRow(found->second.row);
    m_levels.erase(found);
}

// A variable no other row uses can be basic at any value; the constraint's own slack or error can
// be basic when its coefficient is negative (the row's constant is >= 0 by then), since nothing else
// mentions it. Anything else already in the tableau would move other rows.
Id Solver::Tableau::chooseSubject(Id row, const ConstraintRecord& record) const
{
    for (const Cell& cell : m_rows[row].cells) {
        if (kind(cell.symbol) == Kind::variable && m_symbols[cell.symbol].column.size() == 1)
            return cell.symbol;
    }
    for (const Marker& marker : { record.marker, record.other }) {
        if (marker.symbol != none && isRestricted(kind(marker.symbol)) && coefficient(row, marker.symbol) < 0)
            return marker.symbol;
    }
    return none;
}

bool Solver::Tableau::allDummies(Id row) const
{
    return std::all_of(m_rows[row].cells.begin(), m_rows[row].cells.end(),
        [&](const Cell& cell) { return kind(cell.symbol) == Kind::dummy; });
}

// Phase one of the two-phase simplex: an artificial symbol equal to the row is minimised; the
// constraint can hold exactly when it reaches 0, which, rounded, is within the tolerance or, for a
// constraint whose terms are large at the values phase one reached, a part in 1e10 of them.
Status Solver::Tableau::addWithArtificialVariable(Id row, const std::vector<Term>& terms, double constant)
{
    Id artificial = newSymbol(Kind::artificial);
    m_rows[row].basic = artificial;
    m_symbols[artificial].row = row;
    Id goal = newRow(true);
    m_rows[goal].goal = true;
    addRow(goal, row, 1);
    m_goal = goal;
    m_artificial = artificial;
    Status status = optimize({ goal }, phaseOneTolerance);
    m_goal = m_artificial = none;
    releaseRow(goal);

    Id artificialRow = m_symbols[artificial].row;
    bool satisfied = status == Status::ok
        && (artificialRow == none
            || std::fabs(m_rows[artificialRow].constant)
                <= std::max(tolerance, 1e-10 * size(terms, constant)));
    if (artificialRow != none) {
        if (!satisfied || m_rows[artificialRow].cells.empty()) {
            releaseRow(artificialRow);
        } else {
            // Still basic at 0: trade it for a symbol of its row, a restricted one first, a dummy
            // only when nothing else is left (a dummy's row must hold only dummies); within a kind,
            // the largest coefficient.
            Id entering = none;
            int rank = 3;
            double pivotSize = 0;
            for (const Cell& cell : m_rows[artificialRow].cells) {
                Kind cellKind = kind(cell.symbol);
                int cellRank = isRestricted(cellKind) ? 0 : cellKind == Kind::variable ? 1 : 2;
                if (withinTolerance(cell.coefficient) && entering != none)
                    continue;
                if (cellRank < rank || (cellRank == rank && std::fabs(cell.coefficient) > pivotSize)) {
                    rank = cellRank;
                    entering = cell.symbol;
                    pivotSize = std::fabs(cell.coefficient);
                }
            }
            pivot(artificialRow, entering);
        }
    }
    // At 0 for good: it leaves every row (a failed add released the only row that had it).
    releaseSymbol(artificial);
    if (satisfied)
        return Status::ok;
    return status == Status::ok ? Status::unsatisfiable : status;
}

// The size of a constraint's terms at the current values, and of its constant.
double Solver::Tableau::size(const std::vector<Term>& terms, double constant) const
{
    double sum = std::fabs(constant);
    for (const Term& term : terms)
        sum += std::fabs(term.coefficient * solvedValue(term.variable.identity()));
    return sum;
}

Status Solver::Tableau::addOnce(const Constraint& constraint)
{
    Constraint::Data& data = Solver::data(constraint);
    if (data.solver)
        return Status::alreadyAdded;
    if (!validPriority(data.priority) || !std::isfinite(data.constant)
        || std::any_of(data.terms.begin(), data.terms.end(),
            [](const Term& term) { return !std::isfinite(term.coefficient); }))
        return Status::invalidArgument;

    // The equation: terms - constant, with the variables' rows put in for basic variables.
    std::vector<const void*> created;
    Id row = newRow();
    m_rows[row].constant = -data.constant;
    for (const Term& term : data.terms) {
        Id symbol = variableSymbol(term.variable, created);
        if (Id definition = m_symbols[symbol].row; definition != none)
            addRow(row, definition, term.coefficient);
        else
            addToCell(row, symbol, term.coefficient);
    }

    // terms <= c: terms - c + slack = 0; terms >= c: terms - c - slack = 0; an error of the
    // other sign lets a non-required one give. A required equation gets a dummy; a non-required one
    // two errors, one each way.
    bool required = constraint.isRequired();
    ConstraintRecord record { constraint, {}, {}, m_sequence++, {}, 0 };
    for (const Term& term : data.terms)
        record.terms.push_back(
            { &m_symbols[m_variables.at(term.variable.identity()).symbol], term.coefficient });
    Id level = required ? none : acquireLevel(data.priority);
    auto addMarker = [&](Marker& marker, Kind markerKind, double coefficient) {
        marker = { newSymbol(markerKind), coefficient };
        addToCell(row, marker.symbol, coefficient);
        if (markerKind == Kind::error)
            addToCell(level, marker.symbol, 1);
    };
    if (data.relation != Relation::equal) {
        double sign = data.relation == Relation::lessThanOrEqual ? 1 : -1;
        addMarker(record.marker, Kind::slack, sign);
        if (!required)
            addMarker(record.other, Kind::error, -sign);
    } else if (required) {
        addMarker(record.marker, Kind::dummy, 1);
    } else {
        addMarker(record.marker, Kind::error, -1);
        addMarker(record.other, Kind::error, 1);
    }
    if (m_rows[row].constant < 0)
        scaleRow(row, -1);

    Id subject = chooseSubject(row, record);
    Status status = Status::ok;
    if (subject == none && allDummies(row)) {
        // Only required equations left: the constraint repeats them (it becomes one of their kind)
        // or contradicts them.
        if (std::fabs(m_rows[row].constant) <= std::max(tolerance, 1e-10 * size(data.terms, data.constant)))
            subject = record.marker.symbol;
        else
            status = Status::unsatisfiable;
    }
    if (subject != none) {
        solveFor(row, subject);
        substitute(subject, row);
    } else if (status == Status::ok) {
        status = addWithArtificialVariable(row, data.terms, data.constant);
    } else {
        releaseRow(row);
    }

    if (status != Status::ok) {
        releaseSymbol(record.marker.symbol);
        if (record.other.symbol != none)
            releaseSymbol(record.other.symbol);
        if (!required)
            releaseLevel(data.priority);
        for (const void* identity : created)
            releaseVariable(identity);
        // Phase one may have left the objective short of its optimum.
        optimize(objective());
        return status;
    }

    data.solver = this;
    const ConstraintRecord& held
        = m_constraints.emplace(constraint.identity(), std::move(record)).first->second;
    for (const Term& term : data.terms) {
        VariableRecord& variable = m_variables.at(term.variable.identity());
        ++variable.uses;
        if (required)
            variable.required.push_back(&held);
    }
    return optimize(objective());
}

Status Solver::Tableau::removeOnce(const Constraint& constraint)
{
    auto found = m_constraints.find(constraint.identity());
    if (found == m_constraints.end())
        return Status::notFound;
    const ConstraintRecord* address = &found->second;
    ConstraintRecord record = std::move(found->second);
    m_constraints.erase(found);
    Constraint::Data& data = Solver::data(constraint);

    // The errors leave the objective before any pivot, or the pivot would carry them into it.
    bool required = constraint.isRequired();
    if (!required) {
        Id level = m_levels.at(data.priority).row;
        for (const Marker& marker : { record.marker, record.other }) {
            if (marker.symbol == none || kind(marker.symbol) != Kind::error)
                continue;
            if (Id row = m_symbols[marker.symbol].row; row != none)
                addRow(level, row, -1);
            else
                addToCell(level, marker.symbol, -1);
        }
    }

    Id markerSymbol = record.marker.symbol;
    if (m_symbols[markerSymbol].row == none) {
        if (Id leaving = markerLeavingRow(markerSymbol); leaving != none)
            pivot(leaving, markerSymbol);
    }
    if (Id row = m_symbols[markerSymbol].row; row != none)
        releaseRow(row);
    releaseSymbol(markerSymbol);
    if (record.other.symbol != none)
        releaseSymbol(record.other.symbol);
    if (!required)
        releaseLevel(data.priority);
    for (const Term& term : data.terms) {
        if (required) {
            std::vector<const ConstraintRecord*>& held = m_variables.at(term.variable.identity()).required;
            held.erase(std::find(held.begin(), held.end(), address));
        }
        releaseVariable(term.variable.identity());
    }
    data.solver = nullptr;
    return optimize(objective());
}

// The marker occurs in its constraint's equation only, so a new constant c + d is the old equation
// with the marker replaced by marker + d / coefficient: only the constants of the rows that hold
// the marker change (or of its own row, when it is basic). The other error of an equation serves as
// well, and does so in one row when it is basic. Answers whether a repeated required equation now
// contradicts its twin (a dummy's row off zero), which no pivot can mend.
bool Solver::Tableau::shift(const ConstraintRecord& record, double change)
{
    Marker marker = record.marker;
    if (m_symbols[marker.symbol].row == none && record.other.symbol != none
        && m_symbols[record.other.symbol].row != none)
        marker = record.other;
    double delta = change / marker.coefficient;
    bool contradiction = false;
    auto changed = [&](Id id) {
        noteRow(id);
        const Row& row = m_rows[id];
        if (row.basic != none && kind(row.basic) == Kind::dummy)
            contradiction = contradiction || !withinTolerance(row.constant);
        else
            noteFeasibility(id);
    };
    if (Id row = m_symbols[marker.symbol].row; row != none) {
        m_rows[row].constant -= delta;
        changed(row);
    } else {
        for (Id id : m_symbols[marker.symbol].column) {
            m_rows[id].constant += coefficient(id, marker.symbol) * delta;
            changed(id);
        }
    }
    return contradiction;
}

Status Solver::Tableau::setConstantOnce(const Constraint& constraint, double constant)
{
    auto found = m_constraints.find(constraint.identity());
    if (found == m_constraints.end())
        return Status::notFound;
    if (!std::isfinite(constant))
        return Status::invalidArgument;
    Constraint::Data& data = Solver::data(constraint);
    double change = constant - data.constant;
    if (change == 0)
        return Status::ok;

    // The equation holds terms - constant: its constant moves by -change.
    return movingConstant([&](const std::vector<Id>& levels) {
        Status status = shift(found->second, -change) ? Status::unsatisfiable : dualOptimize(levels);
        if (status == Status::unsatisfiable) {
            m_infeasible.clear();
            shift(found->second, change);
            if (dualOptimize(levels) != Status::ok)
                status = Status::internalFailure;
        } else {
            data.constant = constant;
        }
        return status;
    });
}

// `move(levels)` shifts constants in the rows and mends feasibility with the dual simplex, the rows
// made infeasible tracked as it goes; then a primal pass. The dual simplex ends optimal when it
// starts so; the primal pass makes sure of it, and costs one look at the objective when there is
// nothing to do.
template<class Move> Status Solver::Tableau::movingConstant(Move move)
{
    std::vector<Id> levels = objective();
    m_infeasible.clear();
    m_trackingFeasibility = true;
    Status status = move(levels);
    m_trackingFeasibility = false;
    m_infeasible.clear();
    Status optimized = optimize(levels);
    return status == Status::ok ? optimized : status;
}

// The check after each change

bool Solver::Tableau::holds(const ConstraintRecord& record) const
{
    double constant = record.constraint.constant();
    double off = -constant;
    double size = std::fabs(constant);
    for (const SymbolTerm& term : record.terms) {
        Id row = term.symbol->row;
        double product = row == none ? 0 : term.coefficient * m_rows[row].constant;
        off += product;
        size += std::fabs(product);
    }
    double margin = 1e-9 * std::max(size, 1.0);
    switch (record.constraint.relation()) {
    case Relation::lessThanOrEqual:
        return off <= margin;
    case Relation::greaterThanOrEqual:
        return off >= -margin;
    case Relation::equal:
        return std::fabs(off) <= margin;
    }
    return std::fabs(off) <= margin;
}

// The held required constraints over the values that moved since the last check, or all of them;
// `changedHolds`: the changed constraint's own check.
bool Solver::Tableau::requiredHold(bool changedHolds)
{
    bool hold = changedHolds;
    // While pinned, the values that did not move are those of a tableau that failed its check.
    std::vector<VariableRecord*>& moved = m_movedRecords;
    moved.clear();
    ++m_checks;
    if (m_checkAll || m_pinned) {
        for (const auto& [identity, record] : m_constraints)
            hold = hold && (!record.constraint.isRequired() || holds(record));
    } else {
        for (Id symbol : m_toCheck) {
            if (!hold || !m_symbols[symbol].checkPending)
                continue;
            VariableRecord* variable = symbol < m_recordOf.size() ? m_recordOf[symbol] : nullptr;
            if (!variable)
                continue;
            moved.push_back(variable);
            for (const ConstraintRecord* record : variable->required) {
                if (std::exchange(record->checked, m_checks) != m_checks)
                    hold = hold && holds(*record);
            }
        }
    }
    if (hold && (m_checkAll || m_pinned)) {
        for (auto& [identity, record] : m_variables)
            record.good = solvedValue(identity);
        // What was read while pinned may differ from any value now.
        if (std::exchange(m_pinned, false))
            noteReleased(nullptr);
    } else if (hold) {
        for (VariableRecord* record : moved) {
            Id row = m_symbols[record->symbol].row;
            record->good = row == none ? 0 : m_rows[row].constant;
        }
    }
    if (hold)
        m_goodReleased.clear();
    for (Id symbol : m_toCheck)
        m_symbols[symbol].checkPending = false;
    m_toCheck.clear();
    m_checkAll = false;
    return hold;
}

// A refusal is checked once more on the required constraints alone, from scratch, in a tableau of
// their own (copies: a constraint belongs to one solver): whether they allow `constraint` with
// `constant` (in place of its own, when it is held). Rounding in a long history can make a feasible
// system look infeasible; it rarely does so twice. The order of adding decides the rounding: when
// the changed constraint first and the rest as they came fails, the constraints with the fewest
// terms go first, so that values that a constraint fixes alone are known before the rest are
// written over them (otherwise a row can reach 1e18 and lose the value to cancellation). Allowed
// means that every constraint went in: whether they then hold to the check is for solving again to
// find (a tableau that takes them all but rounds them off is a failure, not a conflict).
bool Solver::Tableau::requiredAllow(const Constraint& constraint, double constant) const
{
    auto copy = [](const Constraint& original, double value) {
        return Constraint(Expression(original.terms()), original.relation(), value, original.priority());
    };
    std::vector<Constraint> required { copy(constraint, constant) };
    for (const Entry& entry : entries()) {
        if (entry.constraint.isRequired() && !(entry.constraint == constraint))
            required.push_back(copy(entry.constraint, entry.constraint.constant()));
    }
    auto allow = [](const std::vector<Constraint>& ordered) {
        Tableau fresh;
        return std::all_of(ordered.begin(), ordered.end(),
            [&](const Constraint& each) { return fresh.addOnce(each) == Status::ok; });
    };
    if (allow(required))
        return true;
    std::stable_sort(required.begin(), required.end(),
        [](const Constraint& a, const Constraint& b) { return a.terms().size() < b.terms().size(); });
    return allow(required);
}

// What the solver holds, in the order of adding, the required constraints first.
std::vector<Solver::Tableau::Entry> Solver::Tableau::entries() const
{
    std::vector<std::pair<std::uint64_t, Entry>> ordered;
    ordered.reserve(m_constraints.size());
    for (const auto& [identity, record] : m_constraints) {
        std::uint64_t rank = record.sequence + (record.constraint.isRequired() ? 0 : m_sequence);
        ordered.push_back({ rank, Entry { record.constraint, std::nullopt, record.sequence } });
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_map<const void*, std::size_t> at;
    for (std::size_t i = 0; i < ordered.size(); ++i)
        at.emplace(ordered[i].second.constraint.identity(), i);
    for (const auto& [identity, edit] : m_edits) {
        if (auto found = at.find(edit.constraint.identity()); found != at.end())
            ordered[found->second].second.edit = edit.variable;
    }
    std::vector<Entry> result;
    result.reserve(ordered.size());
    for (auto& [rank, entry] : ordered)
        result.push_back(std::move(entry));
    return result;
}

// A new tableau for `entries`, each added from scratch: whether every one went in and every required
// constraint holds. The account of changed values is lost.
// Rounding may defeat one order of adding and not another: the order they came in is the second try,
// the required constraints with the fewest terms first the third (see requiredAllow).
bool Solver::Tableau::solveAgain(const std::vector<Entry>& entries)
{
    auto attempt = [&](const std::vector<Entry>& ordered) {
        removeAll();
        bool added = true;
        for (const Entry& entry : ordered) {
            if (addOnce(entry.constraint) != Status::ok) {
                added = false;
                continue;
            }
            m_constraints.at(entry.constraint.identity()).sequence = entry.sequence;
            if (entry.edit)
                m_edits.emplace(entry.edit->identity(), Edit { *entry.edit, entry.constraint });
        }
        m_checkAll = true;
        return requiredHold() && added;
    };
    if (attempt(entries))
        return true;
    std::vector<Entry> arrived = entries;
    std::stable_sort(arrived.begin(), arrived.end(),
        [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    if (attempt(arrived))
        return true;
    std::vector<Entry> fewest = entries;
    auto rank = [](const Entry& entry) {
        return entry.constraint.isRequired() ? entry.constraint.terms().size()
                                             : std::numeric_limits<std::size_t>::max();
    };
    std::stable_sort(
        fewest.begin(), fewest.end(), [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
    return attempt(fewest);
}

// The system of `entries` from scratch, in a tableau of its own that takes this one's place when
// every entry went in and every required constraint holds; otherwise this one stays as it was.
bool Solver::Tableau::rebuild(const std::vector<Entry>& entries)
{
    Tableau fresh;
    fresh.m_sequence = m_sequence;
    for (const Entry& entry : entries)
        Solver::data(entry.constraint).solver = nullptr;
    bool solved = fresh.solveAgain(entries);
    if (solved)
        std::swap(*this, fresh);
    // Whichever state is left over goes without letting go of the constraints, which this one holds.
    fresh.m_constraints.clear();
    for (const Entry& entry : entries)
        Solver::data(entry.constraint).solver = nullptr;
    for (const auto& [identity, record] : m_constraints)
        Solver::data(record.constraint).solver = this;
    return solved;
}

// The system the change should have made, from scratch; failing that, the one from before it (none:
// stay with the tableau the change left), and failing that too, the tableau the change left with the
// change undone by `undo` (rounding may have damaged it, but it holds what was held before). Then the
// values of the last change that passed are pinned, and the next change checks every required
// constraint. `prepare(true)` readies the constraints for the first, `prepare(false)` for the rest.
template<class Prepare, class Undo>
Status Solver::Tableau::solveAgain(const std::vector<Entry>& target, Status success,
    const std::vector<Entry>* before, Prepare prepare, Undo undo)
{
    std::unordered_map<const void*, double> good(m_goodReleased.begin(), m_goodReleased.end());
    m_goodReleased.clear();
    for (const auto& [identity, record] : m_variables)
        good[identity] = record.good;
    prepare(true);
    if (rebuild(target))
        return success;
    prepare(false);
    if (!before || !rebuild(*before)) {
        undo();
        noteReleased(nullptr);
    }
    for (auto& [identity, record] : m_variables) {
        auto found = good.find(identity);
        record.good = found == good.end() ? 0 : found->second;
    }
    m_pinned = true;
    return Status::internalFailure;
}

Status Solver::Tableau::add(const Constraint& constraint)
{
    if (Solver::data(constraint).solver)
        return Status::alreadyAdded;
    Status status = addOnce(constraint);
    // A wrong refusal fails the check too: the values it left are not those of a good change.
    bool refusedRightly
        = status == Status::unsatisfiable && !requiredAllow(constraint, constraint.constant());
    bool hold = requiredHold((status == Status::ok && (!constraint.isRequired() || holds(constraint)))
        || refusedRightly || status == Status::invalidArgument || status == Status::alreadyAdded);
    if (hold && status != Status::internalFailure)
        return status;
    std::vector<Entry> without = entries();
    std::erase_if(without, [&](const Entry& entry) { return entry.constraint == constraint; });
    if (refusedRightly)
        return solveAgain(without, status);
    std::vector<Entry> with = without;
    with.push_back({ constraint, std::nullopt, m_sequence });
    return solveAgain(
        with, Status::ok, &without, [](bool) {},
        [&] {
            if (has(constraint))
                removeOnce(constraint);
        });
}

Status Solver::Tableau::remove(const Constraint& constraint)
{
    if (!has(constraint))
        return Status::notFound;
    Status status = removeOnce(constraint);
    if (status == Status::ok && requiredHold())
        return status;
    // A removal is made all the same: the values pinned meet every required constraint left.
    return solveAgain(entries(), Status::ok);
}

Status Solver::Tableau::setConstant(const Constraint& constraint, double constant)
{
    if (!has(constraint))
        return Status::notFound;
    Constraint::Data& data = Solver::data(constraint);
    double old = data.constant;
    Status status = setConstantOnce(constraint, constant);
    // The tableau has the new constant in its rows when the constraint took it, whatever the answer
    // (a run may hit its limit after the shift, or while shifting back from a refusal).
    bool shifted = data.constant != old;
    // Only a required constraint can conflict: a refusal of another is rounding.
    bool refusedRightly
        = status == Status::unsatisfiable && constraint.isRequired() && !requiredAllow(constraint, constant);
    if (status == Status::invalidArgument)
        return status;
    // A run that hit its limit fails without the check, which would keep the values it left as good.
    bool hold = status != Status::internalFailure && (!constraint.isRequired() || holds(constraint))
        && (status != Status::unsatisfiable || refusedRightly);
    if (requiredHold(hold))
        return status;
    std::vector<Entry> system = entries();
    if (refusedRightly)
        return solveAgain(system, status);
    // The constant is read as the constraint goes in: each attempt sets the one it solves for.
    auto undo = [&] {
        if (!shifted)
            return;
        movingConstant([&](const std::vector<Id>& levels) {
            shift(m_constraints.at(constraint.identity()), constant - old);
            dualOptimize(levels);
            return Status::ok;
        });
    };
    return solveAgain(
        system, Status::ok, &system, [&](bool target) { data.constant = target ? constant : old; }, undo);
}

Status Solver::Tableau::addEdit(const Variable& variable, float priority)
{
    if (m_edits.contains(variable.identity()))
        return Status::alreadyAdded;
    if (!validPriority(priority))
        return Status::invalidArgument;
    Constraint constraint(variable, Relation::equal, value(variable), priority);
    Status status = add(constraint);
    if (status == Status::ok)
        m_edits.emplace(variable.identity(), Edit { variable, constraint });
    return status;
}

Status Solver::Tableau::removeEdit(const Variable& variable)
{
    auto found = m_edits.find(variable.identity());
    if (found == m_edits.end())
        return Status::notFound;
    Constraint constraint = found->second.constraint;
    m_edits.erase(found);
    return remove(constraint);
}

Status Solver::Tableau::suggest(const Variable& variable, double value)
{
    auto found = m_edits.find(variable.identity());
    if (found == m_edits.end())
        return Status::notFound;
    return setConstant(found->second.constraint, value);
}

double Solver::Tableau::value(const Variable& variable) const
{
    if (m_pinned) {
        auto found = m_variables.find(variable.identity());
        return found == m_variables.end() ? 0 : found->second.good;
    }
    return solvedValue(variable.identity());
}

double Solver::Tableau::solvedValue(const void* identity) const
{
    auto found = m_variables.find(identity);
    if (found == m_variables.end())
        return 0;
    Id row = m_symbols[found->second.symbol].row;
    return row == none ? 0 : m_rows[row].constant;
}

void Solver::Tableau::removeAll()
{
    // A state given up after solving again may share constraints with the one kept: only what this
    // one holds is let go.
    for (auto& [identity, record] : m_constraints) {
        if (Solver::data(record.constraint).solver == this)
            Solver::data(record.constraint).solver = nullptr;
    }
    m_constraints.clear();
    m_edits.clear();
    m_variables.clear();
    m_levels.clear();
    m_rows.clear();
    m_freeRows.clear();
    m_rowsInUse = 0;
    m_symbols.clear();
    m_freeSymbols.clear();
    m_symbolsInUse = 0;
    m_infeasible.clear();
    m_candidates.clear();
    m_costsChanged.clear();
    m_changed.clear();
    m_changesLost = true;
    m_toCheck.clear();
    m_checkAll = false;
    m_goodReleased.clear();
    m_pinned = false;
    m_recordOf.clear();
}

// Changed values

void Solver::Tableau::noteSymbol(Id symbol)
{
    Symbol& noted = m_symbols[symbol];
    if (noted.kind == Kind::variable && !noted.checkPending) {
        noted.checkPending = true;
        m_toCheck.push_back(symbol);
    }
    if (noted.kind != Kind::variable || noted.noted || m_changesLost)
        return;
    noted.noted = true;
    m_changed.emplace_back(noted.variable, symbol);
    // Kept while the account stays within a few times the tableau; past that, reading every value
    // costs no more than keeping it.
    if (m_changed.size() > 4 * m_symbolsInUse + 1024)
        noteReleased(nullptr);
}

void Solver::Tableau::noteRow(Id row)
{
    if (Id basic = m_rows[row].basic; basic != none)
        noteSymbol(basic);
}

// A variable that leaves the solver reads 0 from then on. Null: the account is lost.
void Solver::Tableau::noteReleased(const void* identity)
{
    if (m_changesLost)
        return;
    if (identity && m_changed.size() <= 4 * m_symbolsInUse + 1024) {
        m_changed.emplace_back(identity, none);
        return;
    }
    for (const auto& [variable, symbol] : m_changed) {
        if (symbol != none)
            m_symbols[symbol].noted = false;
    }
    m_changed.clear();
    m_changesLost = true;
}

bool Solver::Tableau::takeChangedVariables(std::vector<const void*>& identities)
{
    identities.clear();
    if (std::exchange(m_changesLost, false))
        return false;
    for (const auto& [variable, symbol] : m_changed) {
        if (symbol == none) {
            identities.push_back(variable);
        } else if (m_symbols[symbol].noted && m_symbols[symbol].variable == variable) {
            m_symbols[symbol].noted = false;
            identities.push_back(variable);
        }
    }
    m_changed.clear();
    return true;
}

Solver::Size Solver::Tableau::size() const
{
    return { m_constraints.size(), m_variables.size(), m_rowsInUse, m_symbolsInUse, m_levels.size() };
}

// The solver

Solver::Solver()
    : m_tableau(std::make_unique<Tableau>())
{ }

Solver::~Solver() = default;

Status Solver::addConstraint(const Constraint& constraint)
{
    return m_tableau->add(constraint);
}
Status Solver::removeConstraint(const Constraint& constraint)
{
    return m_tableau->remove(constraint);
}
bool Solver::hasConstraint(const Constraint& constraint) const
{
    return m_tableau->has(constraint);
}

Status Solver::setConstant(const Constraint& constraint, double constant)
{
    return m_tableau->setConstant(constraint, constant);
}

Status Solver::addEditVariable(const Variable& variable, float priority)
{
    return m_tableau->addEdit(variable, priority);
}

Status Solver::removeEditVariable(const Variable& variable)
{
    return m_tableau->removeEdit(variable);
}
bool Solver::hasEditVariable(const Variable& variable) const
{
    return m_tableau->hasEdit(variable);
}

Status Solver::suggestValue(const Variable& variable, double value)
{
    return m_tableau->suggest(variable, value);
}

double Solver::value(const Variable& variable) const
{
    return m_tableau->value(variable);
}
void Solver::removeAll()
{
    m_tableau->removeAll();
}
bool Solver::takeChangedVariables(std::vector<const void*>& identities)
{
    return m_tableau->takeChangedVariables(identities);
}

Solver::Size Solver::size() const
{
    return m_tableau->size();
}

} // namespace UIKit::Layout
