#pragma once

#include "Platform/UIKit/Layout/Constraint.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace UIKit::Layout {

enum class Status {
    ok,
    // A required constraint (or a required constraint's new constant, or a suggested value of a
    // required edit variable) conflicts with the required constraints already in. Nothing changed:
    // the constraint is not added, the constant keeps its old value; the rest stays solved.
    unsatisfiable,
    alreadyAdded, // the constraint or edit variable is in this solver already (or, a constraint, in another)
    notFound, // the constraint or edit variable is not in this solver
    invalidArgument, // a priority outside 1...1000, or a coefficient, constant or value that is not finite
    // Rounding defeated the change: a run went on past its limit, or a held required constraint
    // ended off, and solving the changed system again from scratch did not mend it. The values read
    // stay exactly those from before the change (to the last bit) until a change succeeds. An
    // addition or a new constant is not made: the solver holds exactly the constraints, constants
    // and edit variables it held before. A removal is made (the values from before meet what is
    // left). The solver stays usable. Also the answer to a required change that the required
    // constraints allow but that rounding keeps out of reach. Never expected of ordinary layouts.
    internalFailure,
};

const char* description(Status status) noexcept;

// An incremental linear constraint solver in the style of Cassowary (Badros, Borning and Stuckey):
// a simplex tableau kept in solved form, re-optimised after every change from where it stands.
// Adding and removing a constraint, changing a constraint's constant and suggesting a value for an
// edit variable each cost work in proportion to what they touch, not to the whole system.
//
// Required constraints (priority 1000) must hold: after every change each held one holds to 1e-9 of
// the size of its terms (its constant and each coefficient times its value) or of 1, when that is
// more, or the change answers internalFailure. Every other constraint may be violated; the
// solution minimises the violations of the highest priority first, then, among the solutions that
// do that, the next one, and so on (see Solver.cpp). Within one priority the violations add up.
//
// Unknowns that no constraint determines read 0. Main-thread object: no locks. Not copyable.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    [[nodiscard]] Status addConstraint(const Constraint& constraint);
    Status removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // Replaces the constant of a constraint this solver holds and re-solves (dual simplex from the
    // current solution). A required constraint whose new constant conflicts keeps its old one.
    [[nodiscard]] Status setConstant(const Constraint& constraint, double constant);

    // An edit variable is a variable with a wish `variable == value` at the given priority, whose
    // value moves with `suggestValue`; it starts at the variable's current value.
    [[nodiscard]] Status addEditVariable(const Variable& variable, float priority);
    Status removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    [[nodiscard]] Status suggestValue(const Variable& variable, double value);

    // The solved value; 0 for a variable no constraint of this solver names.
    double value(const Variable& variable) const;

    // The identities (Variable::identity) of the variables whose values may have changed since the
    // last call, each once, in no set order, so that what depends on a few values need not read them
    // all; a variable that left the solver counts as changed. False when the solver kept no account
    // (removeAll, a change solved again from scratch or an internal failure, or more changes than a
    // few times its size between two calls): any value may have changed. The account costs no more
    // than the changes themselves.
    bool takeChangedVariables(std::vector<const void*>& identities);

    // Removes every constraint and edit variable.
    void removeAll();

    // What the solver holds, for checks that repeated changes do not make it grow.
    struct Size {
        std::size_t constraints = 0; // including one per edit variable
        std::size_t variables = 0;
        std::size_t rows = 0; // tableau rows, objective rows included
        std::size_t symbols = 0; // variables, slack, error and dummy symbols
        std::size_t priorities = 0; // distinct non-required priorities in use
        bool operator==(const Size&) const = default;
    };
    Size size() const;

private:
    class Tableau;
    static Constraint::Data& data(const Constraint& constraint) { return *constraint.m_data; }
    std::unique_ptr<Tableau> m_tableau;
};

} // namespace UIKit::Layout
