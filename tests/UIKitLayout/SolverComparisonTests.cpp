// Random sequences of changes, each checked against a solver that solves the same constraints from
// scratch. Every unknown has a wish of its own at a priority of its own, below all others, so that the
// solution is unique and the two must agree whatever path each took to it.
#include "Platform/UIKit/Layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace UIKit::Layout;

namespace {

// Builds a separate constraint with the same content. A plain copy would still be the same
// constraint, so a constant changed in one solver would show in the other's.
Constraint copyOf(const Constraint& constraint, double constant)
{
    return Constraint(Expression(constraint.terms()), constraint.relation(), constant, constraint.priority());
}

// Drives one long-lived solver and keeps a record beside it (m_stays, m_edits, m_live) of what
// that solver should hold. The record is what a new solver is filled from, so it must change
// exactly when m_solver accepts a change.
class RandomSystem {
public:
    explicit RandomSystem(unsigned seed)
        : m_random(seed)
    {
        // The wishes get priorities 1, 1.25 and so on up to 2.25, under the edit variables (5 and
        // 6) and the lowest random priority (10).
        for (int i = 0; i < 6; ++i) {
            m_variables.emplace_back("v" + std::to_string(i));
            m_stays.emplace_back(m_variables[i], Relation::equal, integer(-50, 50), 1 + 0.25f * i);
            EXPECT_EQ(m_solver.addConstraint(m_stays.back()), Status::ok);
        }
        for (int i = 0; i < 2; ++i) {
            m_edits.push_back({ m_variables[i], 5.0f + i, 0 });
            EXPECT_EQ(m_solver.addEditVariable(m_variables[i], m_edits.back().priority), Status::ok);
            // Starts from where the solver has the variable now, so that a new solver given this
            // value as a suggestion lands on the same point before any suggest().
            m_edits.back().value = m_solver.value(m_variables[i]);
        }
    }

    // Makes one random change, then compares. The checks also run after a refused change, which
    // must therefore leave the solution as it was.
    void step()
    {
        // Out of 100: 45 add, 20 remove, 25 change a constant, 10 suggest. With nothing live it
        // adds, because remove() and changeConstant() need an element to pick.
        int choice = integer(0, 99);
        if (choice < 45 || m_live.empty())
            add();
        else if (choice < 65)
            remove();
        else if (choice < 90)
            changeConstant();
        else
            suggest();
        ASSERT_NO_FATAL_FAILURE(expectSameAsFromScratch());
        ASSERT_NO_FATAL_FAILURE(expectRequiredHold());
    }

    // Call it last: the record is not cleared, so a later step() would work on constraints the
    // solver no longer has. A size equal to the default one shows that nothing was left behind.
    void removeEverything()
    {
        for (const Constraint& constraint : m_live)
            EXPECT_EQ(m_solver.removeConstraint(constraint), Status::ok);
        for (const Constraint& constraint : m_stays)
            EXPECT_EQ(m_solver.removeConstraint(constraint), Status::ok);
        for (const Edit& edit : m_edits)
            EXPECT_EQ(m_solver.removeEditVariable(edit.variable), Status::ok);
        EXPECT_EQ(m_solver.size(), Solver::Size {});
    }

    std::size_t refusals() const { return m_refusals; }

private:
    struct Edit {
        Variable variable;
        float priority;
        double value;
    };

    // Both bounds are included, hence the "- 1" wherever an index is drawn.
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Takes one to three different variables from a shuffled list with non-zero coefficients, so
    // no terms merge or cancel. Four of the ten priorities are 1000, which makes conflicts between
    // required constraints likely enough to be tested.
    Constraint randomConstraint()
    {
        static constexpr double coefficients[] = { -2, -1, -0.5, 0.5, 1, 2, 3 };
        static constexpr float priorities[] = { 1000, 1000, 1000, 1000, 999, 998, 750, 500, 250, 10 };
        std::vector<Variable> chosen = m_variables;
        std::shuffle(chosen.begin(), chosen.end(), m_random);
        Expression left;
        for (int i = 0, count = integer(1, 3); i < count; ++i)
            left += Expression(chosen[i]) * coefficients[integer(0, std::size(coefficients) - 1)];
        return Constraint(left, static_cast<Relation>(integer(-1, 1)), integer(-100, 100),
            priorities[integer(0, std::size(priorities) - 1)]);
    }

    // The fixed part, then `constraints` in order, into a new solver; answers the first refusal.
    Status solveFromScratch(Solver& fresh, const std::vector<Constraint>& constraints) const
    {
        // Stays and edit variables are all below required, so a refusal here is a failure; just
        // the constraints passed in may be refused.
        for (const Constraint& stay : m_stays)
            EXPECT_EQ(fresh.addConstraint(copyOf(stay, stay.constant())), Status::ok);
        for (const Edit& edit : m_edits) {
            EXPECT_EQ(fresh.addEditVariable(edit.variable, edit.priority), Status::ok);
            EXPECT_EQ(fresh.suggestValue(edit.variable, edit.value), Status::ok);
        }
        for (const Constraint& constraint : constraints) {
            if (Status status = fresh.addConstraint(constraint); status != Status::ok)
                return status;
        }
        return Status::ok;
    }

    // The exception is matched by identity, so another live constraint with equal content is still
    // copied.
    std::vector<Constraint> liveCopies(const Constraint* except = nullptr) const
    {
        std::vector<Constraint> copies;
        for (const Constraint& constraint : m_live) {
            if (except == nullptr || !(constraint == *except))
                copies.push_back(copyOf(constraint, constraint.constant()));
        }
        return copies;
    }

    void add()
    {
        Constraint constraint = randomConstraint();
        SCOPED_TRACE("add " + constraint.description());
        Status status = m_solver.addConstraint(constraint);
        if (status == Status::ok) {
            m_live.push_back(constraint);
            return;
        }
        // Unsatisfiable is the one refusal accepted, and just for a required constraint: a weaker
        // one can be violated instead.
        ASSERT_EQ(status, Status::unsatisfiable);
        ASSERT_TRUE(constraint.isRequired());
        // Whether required constraints conflict does not depend on the order they come in.
        ++m_refusals;
        std::vector<Constraint> copies = liveCopies();
        copies.push_back(copyOf(constraint, constraint.constant()));
        Solver fresh;
        // The live constraints were accepted together by a new solver in the previous step's
        // check, so with the new one last, the refusal points to it.
        EXPECT_EQ(solveFromScratch(fresh, copies), Status::unsatisfiable);
    }

    void remove()
    {
        // Relies on step() for a non-empty m_live; otherwise the upper bound would be -1.
        auto chosen = m_live.begin() + integer(0, static_cast<int>(m_live.size()) - 1);
        SCOPED_TRACE("remove " + chosen->description());
        ASSERT_EQ(m_solver.removeConstraint(*chosen), Status::ok);
        m_live.erase(chosen);
    }

    void changeConstant()
    {
        const Constraint& constraint = m_live[integer(0, static_cast<int>(m_live.size()) - 1)];
        double constant = integer(-100, 100);
        // Saved first, because a successful setConstant() shows through this same constraint.
        double old = constraint.constant();
        SCOPED_TRACE(constraint.description() + " to " + std::to_string(constant));
        Status status = m_solver.setConstant(constraint, constant);
        if (status == Status::ok) {
            EXPECT_EQ(constraint.constant(), constant);
            return;
        }
        ASSERT_EQ(status, Status::unsatisfiable);
        ASSERT_TRUE(constraint.isRequired());
        EXPECT_EQ(constraint.constant(), old);
        ++m_refusals;
        // Leaves out the constraint with its old constant and adds it back with the refused one,
        // so that the new solver judges the system that was asked for.
        std::vector<Constraint> copies = liveCopies(&constraint);
        copies.push_back(copyOf(constraint, constant));
        Solver fresh;
        EXPECT_EQ(solveFromScratch(fresh, copies), Status::unsatisfiable);
    }

    void suggest()
    {
        Edit& edit = m_edits[integer(0, static_cast<int>(m_edits.size()) - 1)];
        // Recorded before the call, which is fine as edit variables are not required and a
        // suggestion is expected to succeed. The range is twice that of the constraints'
        // constants, to push the solution further.
        edit.value = integer(-200, 200);
        ASSERT_EQ(m_solver.suggestValue(edit.variable, edit.value), Status::ok);
    }

    void expectSameAsFromScratch() const
    {
        Solver fresh;
        ASSERT_EQ(solveFromScratch(fresh, liveCopies()), Status::ok);
        for (const Variable& variable : m_variables) {
            double value = m_solver.value(variable);
            // The tolerance is relative, with an absolute floor: 2e-4 at a value of 200, 1e-6 at
            // 0.3.
            ASSERT_NEAR(value, fresh.value(variable), 1e-6 * std::max(1.0, std::fabs(value)))
                << variable.name();
        }
    }

    // Checks the solution against the constraints themselves, which catches an error that both
    // solvers would make alike.
    void expectRequiredHold() const
    {
        for (const Constraint& constraint : m_live) {
            if (!constraint.isRequired())
                continue;
            // Sums magnitudes, so terms that cancel do not shrink the tolerance: 300 - 300 against
            // 0 gives a size of 600 and a tolerance of 6e-4.
            double sum = 0, size = std::fabs(constraint.constant());
            for (const Term& term : constraint.terms()) {
                sum += term.coefficient * m_solver.value(term.variable);
                size += std::fabs(term.coefficient * m_solver.value(term.variable));
            }
            double tolerance = 1e-6 * std::max(1.0, size);
            switch (constraint.relation()) {
            case Relation::lessThanOrEqual:
                ASSERT_LE(sum, constraint.constant() + tolerance) << constraint.description();
                break;
            case Relation::greaterThanOrEqual:
                ASSERT_GE(sum, constraint.constant() - tolerance) << constraint.description();
                break;
            case Relation::equal:
                ASSERT_NEAR(sum, constraint.constant(), tolerance) << constraint.description();
                break;
            }
        }
    }

    std::mt19937 m_random;
    std::vector<Variable> m_variables;
    std::vector<Constraint> m_stays;
    std::vector<Edit> m_edits;
    // Accepted constraints, in the order they were added; refused ones never enter.
    std::vector<Constraint> m_live;
    Solver m_solver;
    std::size_t m_refusals = 0;
};

} // namespace

TEST(LayoutSolverComparison, IncrementalChangesMatchSolvingFromScratch)
{
    std::size_t refusals = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSystem system(seed);
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // A fatal failure inside step() returns from that function alone; this wrapper ends
            // the test, so later steps do not build on a broken state.
            ASSERT_NO_FATAL_FAILURE(system.step());
        }
        system.removeEverything();
        refusals += system.refusals();
    }
    // The sequences do reach conflicts, so the refusals were compared too.
    EXPECT_GT(refusals, 20u);
}
