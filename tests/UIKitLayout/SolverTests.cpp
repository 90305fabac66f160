/*
 * Checks the layout solver through its public calls: constraints go in through addConstraint, the
 * solution is read back with value(), and the Status answers are compared along the way. Each test
 * builds its own solvers, so nothing carries over between tests. Some tests run a table of cases
 * with a new Solver for each row; others send one Solver through a list of steps where each
 * expected value depends on the steps before it, so those rows can't be reordered. Expected
 * numbers are worked out by hand, except where a second solver built from scratch serves as the
 * reference.
 */
#include "Platform/UIKit/Layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace UIKit::Layout;

namespace {

constexpr Relation LE = Relation::lessThanOrEqual;
constexpr Relation EQ = Relation::equal;
constexpr Relation GE = Relation::greaterThanOrEqual;

// Three separate unknowns for one test or one case. An unknown that no constraint mentions reads
// 0, which is why one-variable cases can still expect a y.
struct Unknowns {
    Variable x { "x" }, y { "y" }, z { "z" };
};

// Adds each constraint and expects it to be taken.
void addAll(Solver& solver, const std::vector<Constraint>& constraints)
{
    // A failed ASSERT returns from this helper only: the constraints after it are not added, and
    // the calling test runs on with those taken so far.
    for (const Constraint& constraint : constraints)
        ASSERT_EQ(solver.addConstraint(constraint), Status::ok) << constraint.description();
}

} // namespace

TEST(LayoutSolver, SolvesEqualitiesAndInequalities)
{
    struct Case {
        const char* name;
        // A function and not a finished list, because the unknowns it refers to are only created
        // inside the loop, new for each case.
        std::function<std::vector<Constraint>(const Unknowns&)> constraints;
        double x, y;
    } cases[] = {
        { "one equation",
            [](const Unknowns& u) {
                return std::vector<Constraint> { { u.x, EQ, 10 } };
            },
            10, 0 },
        { "two unknowns",
            [](const Unknowns& u) {
                // x is fixed at 5, which leaves 20 - 5 = 15 for y.
                return std::vector<Constraint> { { u.x + u.y, EQ, 20 }, { u.x, EQ, 5 } };
            },
            5, 15 },
        { "a multiplier",
            [](const Unknowns& u) {
                // The unknown sits on both sides: 2x = y with y = 9 gives x = 4.5.
                return std::vector<Constraint> { { u.x * 2, EQ, u.y }, { u.y, EQ, 9 } };
            },
            4.5, 9 },
        { "constants on both sides",
            [](const Unknowns& u) {
                // With y = 1 the right side is 1 - 4 = -3, so x = -3 - 3 = -6. Unknowns may be
                // negative.
                return std::vector<Constraint> { { u.x + 3, EQ, u.y - 4 }, { u.y, EQ, 1 } };
            },
            -6, 1 },
        { "a lower bound alone sits on it",
            [](const Unknowns& u) {
                // Any x from 10 up would satisfy this; the test fixes which one the solver picks,
                // the bound itself.
                return std::vector<Constraint> { { u.x, GE, 10 } };
            },
            10, 0 },
        { "an upper bound alone sits on it",
            [](const Unknowns& u) {
                // The mirror case: 0 is outside the range, and x is expected on the bound at -5.
                return std::vector<Constraint> { { u.x, LE, -5 } };
            },
            -5, 0 },
        { "a wish above the range",
            [](const Unknowns& u) {
                // The optional wish for 30 is followed as far as the required range lets it, so x
                // stops at 20 and the wish stays violated by 10.
                return std::vector<Constraint> { { u.x, GE, 10 }, { u.x, LE, 20 }, { u.x, EQ, 30, 500 } };
            },
            20, 0 },
        { "a wish below the range",
            [](const Unknowns& u) {
                // The wish comes first here, so x starts at 0 and the later bounds have to push it
                // up to 10.
                return std::vector<Constraint> { { u.x, EQ, 0, 500 }, { u.x, GE, 10 }, { u.x, LE, 20 } };
            },
            10, 0 },
        { "a wish inside the range",
            [](const Unknowns& u) {
                // Even priority 1 decides where x lies once the required range leaves it free.
                return std::vector<Constraint> { { u.x, GE, 10 }, { u.x, LE, 20 }, { u.x, EQ, 12, 1 } };
            },
            12, 0 },
        { "bounds through another unknown",
            [](const Unknowns& u) {
                // x has no bound of its own: y = x + 5 and y <= 8 limit it to 3, far below the
                // wished 100.
                return std::vector<Constraint> { { u.y, EQ, u.x + 5 }, { u.y, LE, 8 },
                    { u.x, EQ, 100, 250 } };
            },
            3, 8 },
        { "a required bound after the wish it cuts",
            [](const Unknowns& u) {
                // Before the last row the wish holds with y = 8. The bound cuts y to 3, and since
                // x is required to be 2 the sum ends at 5, not 10.
                return std::vector<Constraint> { { u.x + u.y, EQ, 10, 750 }, { u.x, EQ, 2 }, { u.y, LE, 3 } };
            },
            2, 3 },
        { "an optional inequality gives way to a required one",
            [](const Unknowns& u) {
                // 999 is still optional, so the inequality is accepted and left violated by 10.
                return std::vector<Constraint> { { u.x, GE, 50, 999 }, { u.x, EQ, 40 } };
            },
            40, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unknowns unknowns;
        Solver solver;
        addAll(solver, c.constraints(unknowns));
        EXPECT_NEAR(solver.value(unknowns.x), c.x, 1e-9);
        EXPECT_NEAR(solver.value(unknowns.y), c.y, 1e-9);
    }
}

// Priorities are strict levels, not weights: no number of lower wishes may buy a violation of a
// higher one. In the first case x = 0 costs five violations of 100 at 998, and it still wins over
// a single one at 999.
TEST(LayoutSolver, OrdersAnyTwoDistinctPriorities)
{
    // One set of unknowns serves the whole table. Their values belong to a solver, and each case
    // has its own, so the cases don't affect each other.
    Unknowns u;
    struct Case {
        const char* name;
        std::vector<Constraint> constraints;
        double x;
    } cases[] = {
        { "one 999 against five 998s",
            { { u.x, EQ, 0, 999 }, { u.x, EQ, 100, 998 }, { u.x, EQ, 100, 998 }, { u.x, EQ, 100, 998 },
                { u.x, EQ, 100, 998 }, { u.x, EQ, 100, 998 } },
            0 },
        { "the 998s first",
            { { u.x, EQ, 100, 998 }, { u.x, EQ, 100, 998 }, { u.x, EQ, 100, 998 }, { u.x, GE, 100, 998 },
                { u.x, LE, 0, 999 } },
            0 },
        { "between priorities one apart in the fraction", { { u.x, EQ, 1, 999 }, { u.x, EQ, 2, 999.5f } },
            2 },
        { "the lowest priority and the highest optional one", { { u.x, EQ, 1, 1 }, { u.x, EQ, 2, 999.99f } },
            2 },
        { "a 998 wish through a chain of 999s",
            { { u.y, EQ, u.x * 2, 999 }, { u.y, EQ, 40, 999 }, { u.x, EQ, 0, 998 }, { u.x, EQ, 0, 998 } },
            20 },
        // Within one priority the violations add up: two wishes outweigh one.
        { "two 500s against one 500", { { u.x, EQ, 0, 500 }, { u.x, EQ, 0, 500 }, { u.x, EQ, 9, 500 } }, 0 },
        { "a lower priority chooses among the solutions of a higher one",
            { { u.x, GE, 0, 999 }, { u.x, LE, 10, 999 }, { u.x, EQ, 7, 1 } }, 7 },
    };
    // In the chain case y = 40 and y = 2x force x = 20 at 999, though both 998 wishes then miss by
    // 20. For the two 500s against one, any x from 0 to 9 costs 2x + (9 - x) = 9 + x, which is
    // least at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        addAll(solver, c.constraints);
        EXPECT_NEAR(solver.value(u.x), c.x, 1e-9);
    }

    // Removing the 999 hands x to the 998s; adding it back takes it again.
    Solver solver;
    Constraint strong(u.x, EQ, 0, 999);
    // The vector constructor fills all eight places with copies of one constraint, and copies
    // stand for the same constraint to the solver.
    std::vector<Constraint> weak(8, Constraint(u.x, EQ, 100, 998));
    // Gives each place a constraint of its own; otherwise the second one added would be answered
    // with alreadyAdded. The wished values alternate between 100 and 101, four of each.
    for (int i = 0; i < 8; ++i)
        weak[i] = Constraint(u.x, EQ, 100 + i % 2, 998);
    addAll(solver, weak);
    addAll(solver, { strong });
    EXPECT_NEAR(solver.value(u.x), 0, 1e-9);
    EXPECT_EQ(solver.removeConstraint(strong), Status::ok);
    // Four wishes for 100 and four for 101 cost 4(x - 100) + 4(101 - x) = 4 anywhere between the
    // two, so the optimum is a whole range and only its ends can be tested.
    EXPECT_GE(solver.value(u.x), 100 - 1e-9);
    EXPECT_LE(solver.value(u.x), 101 + 1e-9);
    // The same constraint object can come back after its removal, and it must again outrank all
    // eight 998s.
    EXPECT_EQ(solver.addConstraint(strong), Status::ok);
    EXPECT_NEAR(solver.value(u.x), 0, 1e-9);
}

// A refused constraint must leave no trace: size, values and membership are compared with those
// from before the attempt. In the two system cases the equations give x = 6 and y = 4, which rules
// out both x = 7 and y >= 5.
TEST(LayoutSolver, ReportsARequiredConflictAndSolvesTheRest)
{
    Unknowns u;
    struct Case {
        const char* name;
        std::vector<Constraint> before;
        Constraint conflicting;
    } cases[] = {
        { "two values", { { u.x, EQ, 10 } }, { u.x, EQ, 20 } },
        { "an empty range", { { u.x, GE, 10 } }, { u.x, LE, 5 } },
        { "through a system", { { u.x + u.y, EQ, 10 }, { u.x - u.y, EQ, 2 } }, { u.x, EQ, 7 } },
        { "a bound through a system", { { u.x + u.y, EQ, 10 }, { u.x - u.y, EQ, 2 } }, { u.y, GE, 5 } },
        { "an inequality against an inequality sum", { { u.x, GE, 0 }, { u.y, GE, 0 } },
            { u.x + u.y, LE, -1 } },
        { "nothing but a false constant", {}, { u.x - u.x, EQ, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        addAll(solver, c.before);
        // Ties z to x at a low priority, so the solver also holds an optional constraint that a
        // failed attempt could disturb.
        Constraint wish(u.z, EQ, u.x + 100, 250);
        addAll(solver, { wish });
        double x = solver.value(u.x), y = solver.value(u.y);
        // Taken after the wish went in, so anything left behind by the refused constraint shows up
        // as a difference.
        Solver::Size size = solver.size();

        EXPECT_EQ(solver.addConstraint(c.conflicting), Status::unsatisfiable);
        EXPECT_FALSE(solver.hasConstraint(c.conflicting));
        EXPECT_EQ(solver.size(), size);
        EXPECT_NEAR(solver.value(u.x), x, 1e-9);
        EXPECT_NEAR(solver.value(u.y), y, 1e-9);
        EXPECT_NEAR(solver.value(u.z), x + 100, 1e-9);

        // The solver goes on: new constraints are solved, and the refused one can come in once its
        // opponents are gone.
        Constraint more(u.z, EQ, 1);
        // Required, so it overrules the wish at 250 and z moves from x + 100 to 1.
        EXPECT_EQ(solver.addConstraint(more), Status::ok);
        EXPECT_NEAR(solver.value(u.z), 1, 1e-9);
        for (const Constraint& constraint : c.before)
            EXPECT_EQ(solver.removeConstraint(constraint), Status::ok);
        // With its opponents removed the constraint fits. The exception is the case with an empty
        // list: x - x = 3 contradicts itself, so there is nothing to remove that would help.
        EXPECT_EQ(solver.addConstraint(c.conflicting), c.before.empty() ? Status::unsatisfiable : Status::ok);
    }

    // Optional constraints never conflict: they give way.
    Solver solver;
    // The last constraint reads 0 = 3 and no value can satisfy it, yet at priority 500 it is taken
    // and simply stays violated. The wish for 20 gives way to the required 10.
    addAll(solver, { { u.x, EQ, 10 }, { u.x, EQ, 20, 999 }, { u.x - u.x, EQ, 3, 500 } });
    EXPECT_NEAR(solver.value(u.x), 10, 1e-9);
}

TEST(LayoutSolver, KeepsARepeatedRequiredEquationAndItsTwin)
{
    Unknowns u;
    Solver solver;
    // Equal in content but built separately, so first and twin count as two constraints and the
    // second is not answered with alreadyAdded.
    Constraint first(u.x, EQ, 10), twin(u.x, EQ, 10), follower(u.y, EQ, u.x + 1);
    addAll(solver, { first, twin, follower });
    EXPECT_EQ(solver.value(u.x), 10);

    // Moving one of two equal required equations contradicts the other; nothing moves.
    EXPECT_EQ(solver.setConstant(twin, 20), Status::unsatisfiable);
    // The refused change must also be undone in the constraint itself, not just in the solution.
    EXPECT_EQ(twin.constant(), 10);
    EXPECT_NEAR(solver.value(u.y), 11, 1e-9);

    // Either one alone holds x.
    EXPECT_EQ(solver.removeConstraint(first), Status::ok);
    EXPECT_NEAR(solver.value(u.x), 10, 1e-9);
    EXPECT_EQ(solver.setConstant(twin, 20), Status::ok);
    EXPECT_NEAR(solver.value(u.y), 21, 1e-9);
    // first still asks for 10 while twin now holds x at 20, so it can't come back.
    EXPECT_EQ(solver.addConstraint(first), Status::unsatisfiable);
}

TEST(LayoutSolver, RemovesAndAddsAgain)
{
    Unknowns u;
    Solver solver;
    // Together these put x at 50: the wish for 80 outranks the pull to 0 and is stopped by the
    // upper bound. The floor only matters once the wish is gone.
    Constraint bound(u.x, LE, 50), floor(u.x, GE, 20), wish(u.x, EQ, 80, 400), pull(u.x, EQ, 0, 300);
    Constraint link(u.y, EQ, u.x * 2);
    // The size before anything is added, which the rounds below must return to exactly.
    Solver::Size empty = solver.size();
    addAll(solver, { link, bound, floor, wish, pull });
    EXPECT_NEAR(solver.value(u.x), 50, 1e-9);
    EXPECT_NEAR(solver.value(u.y), 100, 1e-9);

    // One change to the same solver and the x expected after it. Each row builds on the ones
    // before, and the last leaves the wish out, as the rounds below expect.
    struct Step {
        const Constraint& constraint;
        bool add;
        double x;
    } steps[] = {
        { bound, false, 80 }, // only the wish of 400 and the floor
        { wish, false, 20 }, // the pull of 300 sits on the floor
        { floor, false, 0 },
        { bound, true, 0 },
        { wish, true, 50 },
        { floor, true, 50 },
        { wish, false, 20 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.constraint.description() + (step.add ? " added" : " removed"));
        EXPECT_EQ(step.add ? solver.addConstraint(step.constraint) : solver.removeConstraint(step.constraint),
            Status::ok);
        EXPECT_EQ(solver.hasConstraint(step.constraint), step.add);
        EXPECT_NEAR(solver.value(u.x), step.x, 1e-9);
        // The link is never touched in these steps, so y has to follow x through each of them.
        EXPECT_NEAR(solver.value(u.y), 2 * step.x, 1e-9);
    }

    // Taking everything out leaves nothing behind, however often it is done.
    for (int round = 0; round < 200; ++round) {
        // The braces copy the constraints, and the solver still finds them, because a copy refers
        // to the same constraint. The wish is missing from the list since it is already out at the
        // start of each round.
        for (const Constraint& constraint : { link, bound, floor, pull })
            solver.removeConstraint(constraint);
        ASSERT_EQ(solver.size(), empty);
        EXPECT_EQ(solver.value(u.x), 0);
        // Added in a different order from the first time, with the floor still at the constant the
        // previous round gave it.
        addAll(solver, { bound, floor, wish, pull, link });
        ASSERT_EQ(solver.setConstant(floor, round % 40), Status::ok);
        // Leaves just the four constraints that the next round removes. Without the wish the pull
        // to 0 rests x on the floor, which runs from 0 to 39 and so stays under the bound of 50.
        ASSERT_EQ(solver.removeConstraint(wish), Status::ok);
        ASSERT_NEAR(solver.value(u.x), round % 40, 1e-9);
    }
    EXPECT_EQ(solver.removeConstraint(wish), Status::notFound);
}

// Changing a constant in place must give the same solution as building the whole system anew with
// that constant. Each step has a single optimum, so the two solvers can be compared value by
// value.
TEST(LayoutSolver, ChangesAConstantAndMatchesASolveFromScratch)
{
    Unknowns u;
    Constraint leftEdge(u.x, GE, 10), rightEdge(u.x + u.y, LE, 300), gap(u.z, EQ, u.x + u.y + 8);
    // The width outranks the position. At the start x >= 10 and x + y <= 300 leave at most 290 of
    // the wished 500, and only with x right at 10.
    Constraint width(u.y, EQ, 500, 750), position(u.x, EQ, 0, 250);
    // These copies share their constants with the named constraints, so after each setConstant the
    // list already holds the new values.
    std::vector<Constraint> all { leftEdge, rightEdge, gap, width, position };
    Solver solver;
    addAll(solver, all);
    EXPECT_NEAR(solver.value(u.x), 10, 1e-9);
    EXPECT_NEAR(solver.value(u.y), 290, 1e-9);

    struct Step {
        const Constraint& constraint;
        double constant;
    } steps[] = {
        { rightEdge, 1000 }, // width gets its 500
        { width, 100 },
        { leftEdge, -50 }, // position gets its 0
        { position, 40 },
        { rightEdge, 120 }, // the width (750) keeps its 100, the position (250) gives: x 20
        { leftEdge, 200 }, // pushes past the right edge: the width gives, down to -80
        { gap, -3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.constraint.description());
        ASSERT_EQ(solver.setConstant(step.constraint, step.constant), Status::ok);
        // The new constant is visible through the caller's own constraint, not just inside the
        // solver.
        EXPECT_EQ(step.constraint.constant(), step.constant);
        // The same constraints, now with their new constants, added one by one to a new solver.
        std::vector<Constraint> copies;
        copies.reserve(all.size());
        for (const Constraint& constraint : all) {
            // Rebuilt from its parts instead of copied: a copy would still count as the constraint
            // held by the first solver, and a second solver would refuse it.
            copies.emplace_back(Expression(constraint.terms()), constraint.relation(), constraint.constant(),
                constraint.priority());
        }
        Solver fresh;
        addAll(fresh, copies);
        for (const Variable& variable : { u.x, u.y, u.z })
            EXPECT_NEAR(solver.value(variable), fresh.value(variable), 1e-9) << variable.name();
    }
    EXPECT_NEAR(solver.value(u.y), -80, 1e-9);
    // constant() is the number on the right once the unknowns are on the left, so gap reads z - x
    // - y = -3. With x = 200 and y = -80 that gives z = 117.
    EXPECT_NEAR(solver.value(u.z), 120 - 3, 1e-9);

    // A required constant that conflicts keeps its old value, and the solution with it.
    Constraint cap(u.x, LE, 250);
    addAll(solver, { cap });
    // leftEdge requires x >= 200 by now, so a cap of 150 leaves no value for x.
    EXPECT_EQ(solver.setConstant(cap, 150), Status::unsatisfiable);
    EXPECT_EQ(cap.constant(), 250);
    EXPECT_NEAR(solver.value(u.x), 200, 1e-9);
    // Lowering the left edge first makes room: x follows its wish for 40 down to 100, and the same
    // cap of 150 is then accepted.
    EXPECT_EQ(solver.setConstant(leftEdge, 100), Status::ok);
    EXPECT_NEAR(solver.value(u.x), 100, 1e-9);
    EXPECT_EQ(solver.setConstant(cap, 150), Status::ok);
    EXPECT_NEAR(solver.value(u.x), 100, 1e-9);
    // Setting the constant it already has is answered with ok.
    EXPECT_EQ(solver.setConstant(cap, cap.constant()), Status::ok);
    // This constraint was never added, so there is nothing to change.
    EXPECT_EQ(solver.setConstant(Constraint(u.x, EQ, 0), 1), Status::notFound);
}

// An edit variable takes its value from suggestValue. At required priority a value that doesn't
// fit is refused; at an optional one it is taken and met as closely as the other constraints
// allow.
TEST(LayoutSolver, MovesEditVariables)
{
    Variable parentWidth("parent.width"), width("width");
    Solver solver;
    // A width of at least 100 and at most half of the parent, with a wish for 300 at 250.
    addAll(solver,
        { { width, GE, 100 }, { width, LE, parentWidth * 0.5 }, { width, EQ, 300, 250 },
            { parentWidth, GE, 0 } });
    ASSERT_EQ(solver.addEditVariable(parentWidth, requiredPriority), Status::ok);
    EXPECT_EQ(solver.addEditVariable(parentWidth, 500), Status::alreadyAdded);
    EXPECT_TRUE(solver.hasEditVariable(parentWidth));

    struct Case {
        double parent;
        Status status;
        double width;
    } cases[] = {
        { 800, Status::ok, 300 },
        { 500, Status::ok, 250 },
        { 200, Status::ok, 100 },
        { 150, Status::unsatisfiable, 100 }, // half of 150 is below the minimum: the parent stays
        { 1000, Status::ok, 300 },
        { 599, Status::ok, 299.5 },
    };
    // The last accepted value, which the parent must still have after a refused suggestion. After
    // 150 is refused it stays at 200, and the width at 100.
    double parent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(solver.suggestValue(parentWidth, c.parent), c.status);
        if (c.status == Status::ok)
            parent = c.parent;
        EXPECT_NEAR(solver.value(parentWidth), parent, 1e-9);
        // The width is the wished 300 or half the parent, whichever is less: 599 gives 299.5,
        // while 1000 would allow 500 and gives 300.
        EXPECT_NEAR(solver.value(width), c.width, 1e-9);
    }

    // An optional edit gives way instead: the parent grows to what the minimum needs.
    EXPECT_EQ(solver.removeEditVariable(parentWidth), Status::ok);
    EXPECT_EQ(solver.removeEditVariable(parentWidth), Status::notFound);
    double before = solver.value(parentWidth);
    ASSERT_EQ(solver.addEditVariable(parentWidth, 999), Status::ok);
    // Making a variable editable starts from the value it has, so nothing moves until a value is
    // suggested.
    EXPECT_NEAR(solver.value(parentWidth), before, 1e-9);
    EXPECT_EQ(solver.suggestValue(parentWidth, 150), Status::ok);
    // The width needs 100 and may take half the parent, so the parent can't go below 200. The edit
    // at 999 misses its 150 by 50, and the wish for a width of 300 at 250 has no say.
    EXPECT_NEAR(solver.value(parentWidth), 200, 1e-9);
    EXPECT_NEAR(solver.value(width), 100, 1e-9);
    // width is in the solver but was never made an edit variable.
    EXPECT_EQ(solver.suggestValue(width, 1), Status::notFound);
}

TEST(LayoutSolver, RefusesInvalidInput)
{
    Unknowns u;
    Solver solver, other;
    struct Case {
        const char* name;
        Constraint constraint;
    } cases[] = {
        { "priority 0", { u.x, EQ, 1, 0 } },
        { "priority above required", { u.x, EQ, 1, 1001 } },
        { "priority not a number", { u.x, EQ, 1, NAN } },
        { "infinite constant", { u.x, EQ, INFINITY } },
        { "coefficient not a number", { u.x * NAN, EQ, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solver.addConstraint(c.constraint), Status::invalidArgument);
        EXPECT_FALSE(solver.hasConstraint(c.constraint));
    }
    // None of the refused constraints left anything behind.
    EXPECT_EQ(solver.size(), Solver::Size {});
    // Edit variables have their priority checked too: 0.5 is refused, while the tests above use 1
    // as the lowest accepted one.
    EXPECT_EQ(solver.addEditVariable(u.x, 0.5f), Status::invalidArgument);

    Constraint held(u.x, EQ, 3);
    EXPECT_EQ(solver.addConstraint(held), Status::ok);
    EXPECT_EQ(solver.addConstraint(held), Status::alreadyAdded);
    // A constraint can be in one solver at a time. A second solver refuses it until the first has
    // removed it, and can't remove it on the first one's behalf.
    EXPECT_EQ(other.addConstraint(held), Status::alreadyAdded);
    EXPECT_EQ(solver.setConstant(held, NAN), Status::invalidArgument);
    EXPECT_EQ(other.removeConstraint(held), Status::notFound);
    EXPECT_EQ(solver.removeConstraint(held), Status::ok);
    EXPECT_EQ(other.addConstraint(held), Status::ok);
    // Also shows that the refused NAN never reached the constraint, which still asks for 3.
    EXPECT_EQ(other.value(u.x), 3);

    // A solver that goes lets its constraints go with it.
    {
        Solver shortLived;
        Constraint passing(u.y, EQ, 1);
        EXPECT_EQ(shortLived.addConstraint(passing), Status::ok);
        // shortLived is still in scope when the other solver takes the constraint, so it is
        // removeAll that releases it here.
        shortLived.removeAll();
        EXPECT_EQ(shortLived.size(), Solver::Size {});
        EXPECT_EQ(other.addConstraint(passing), Status::ok);
    }
    EXPECT_STREQ(description(Status::unsatisfiable), "unsatisfiable");
}

// Views as left, top, width and height, as a layout pass would hand them over.
TEST(LayoutSolver, LaysOutPinnedAndCentredViews)
{
    struct Frame {
        Variable left, top, width, height;
        explicit Frame(const std::string& name)
            : left(name + ".left")
            , top(name + ".top")
            , width(name + ".width")
            , height(name + ".height")
        { }
    };
    Frame parent("parent"), pinned("pinned"), centred("centred");
    Solver solver;
    // The parent's edges are inputs. Left and top get no suggestion before the first check and
    // count as 0 there.
    for (const Variable& edge : { parent.left, parent.top, parent.width, parent.height })
        ASSERT_EQ(solver.addEditVariable(edge, requiredPriority), Status::ok);
    ASSERT_EQ(solver.suggestValue(parent.width, 390), Status::ok);
    ASSERT_EQ(solver.suggestValue(parent.height, 844), Status::ok);

    // Pinned inside the parent's safe area (top 47, bottom 34) with paddings 16, 8, 16, 8.
    double safeTop = 47, safeBottom = 34;
    // Two equations per view and axis fix both its position and its size, so each frame has
    // exactly one solution and no wishes are needed.
    std::vector<Constraint> pins {
        { pinned.top, EQ, parent.top + safeTop + 16 },
        { pinned.left, EQ, parent.left + 8 },
        { pinned.top + pinned.height, EQ, parent.top + parent.height - safeBottom - 16 },
        { pinned.left + pinned.width, EQ, parent.left + parent.width - 8 },
        // Centred with a fixed size.
        { centred.left + centred.width * 0.5, EQ, parent.left + parent.width * 0.5 },
        { centred.top + centred.height * 0.5, EQ, parent.top + parent.height * 0.5 },
        { centred.width, EQ, 120 },
        { centred.height, EQ, 44 },
    };
    addAll(solver, pins);
    struct Expected {
        const Frame& frame;
        double left, top, width, height;
    };
    // Reads the solver when called, so the same check serves before and after the parent moves.
    auto check = [&](std::initializer_list<Expected> expected) {
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.frame.left.name());
            EXPECT_NEAR(solver.value(e.frame.left), e.left, 1e-9);
            EXPECT_NEAR(solver.value(e.frame.top), e.top, 1e-9);
            EXPECT_NEAR(solver.value(e.frame.width), e.width, 1e-9);
            EXPECT_NEAR(solver.value(e.frame.height), e.height, 1e-9);
        }
    };
    // Pinned: top 47 + 16 = 63, width 390 - 8 - 8 = 374, height 844 - 34 - 16 - 63 = 731. Centred:
    // left 195 - 60 = 135, top 422 - 22 = 400.
    check({ { pinned, 8, 63, 374, 731 }, { centred, 135, 400, 120, 44 } });

    // The parent turns to landscape and moves.
    ASSERT_EQ(solver.suggestValue(parent.width, 844), Status::ok);
    // The suggestions go in one by one and each is solved at once, so the states in between, such
    // as 844 by 844, must have a solution as well.
    ASSERT_EQ(solver.suggestValue(parent.height, 390), Status::ok);
    ASSERT_EQ(solver.suggestValue(parent.left, 10), Status::ok);
    // The left offset of 10 moves both views: pinned runs from 18 to 10 + 844 - 8 = 846, which is
    // 828 wide, and centred starts at 10 + 422 - 60 = 372.
    check({ { pinned, 18, 63, 828, 277 }, { centred, 372, 173, 120, 44 } });
}

TEST(LayoutSolver, TellsWhichValuesChanged)
{
    Solver solver;
    Unknowns u;
    Constraint x(u.x, EQ, 5), y(u.y, EQ, 7), z(u.z, EQ, Expression(u.x) + 1);
    addAll(solver, { x, y, z });
    std::vector<const void*> changed;
    // The list holds identities, not Variable objects, so the lookup compares those pointers.
    auto has = [&](const Variable& variable) {
        return std::find(changed.begin(), changed.end(), variable.identity()) != changed.end();
    };
    ASSERT_TRUE(solver.takeChangedVariables(changed));
    EXPECT_TRUE(has(u.x) && has(u.y) && has(u.z)) << "new values";
    // Taking the changes also resets them: a second call with nothing solved in between succeeds
    // and empties the list.
    ASSERT_TRUE(solver.takeChangedVariables(changed));
    EXPECT_TRUE(changed.empty()) << "taken";

    // z = x + 1 moves along with x, while y shares no constraint with either and must not be
    // reported.
    ASSERT_EQ(solver.setConstant(x, 6), Status::ok);
    ASSERT_TRUE(solver.takeChangedVariables(changed));
    EXPECT_TRUE(has(u.x) && has(u.z));
    EXPECT_FALSE(has(u.y)) << "a value the change does not reach";
    EXPECT_EQ(std::count(changed.begin(), changed.end(), u.x.identity()), 1) << "each once";

    solver.removeConstraint(y);
    ASSERT_TRUE(solver.takeChangedVariables(changed));
    EXPECT_TRUE(has(u.y)) << "it left the solver and reads 0";
    EXPECT_EQ(solver.value(u.y), 0);

    solver.removeAll();
    // After removeAll the answer is false once, even though values went back to 0; the call after
    // it succeeds again.
    EXPECT_FALSE(solver.takeChangedVariables(changed)) << "no account kept";
    EXPECT_TRUE(solver.takeChangedVariables(changed));
}
