// The solver against optima worked out outside it: for each small system, the least total
// violation at each priority level (highest first, each among the solutions of the ones above) and
// the one point that reaches them, computed exactly over the rationals by enumerating the vertices
// of the arrangement of the constraints' lines (a piecewise-linear optimum lies on one). A solver
// that answers a feasible but not optimal point fails here, which comparing it with itself cannot
// show.
#include "Platform/UIKit/Layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace UIKit::Layout;

namespace {

// a x + b y (relation) c, at a priority (none: required).
struct OptimumRow {
    double a, b;
    Relation relation;
    double c;
    std::optional<float> priority;
};

struct OptimumLevel {
    float priority;
    double violation;
};

struct OptimumSystem {
    const char* name;
    std::vector<OptimumRow> rows;
    double x, y;
    std::vector<OptimumLevel> optima;
};

constexpr Relation optimumLE = Relation::lessThanOrEqual;
constexpr Relation optimumEQ = Relation::equal;
constexpr Relation optimumGE = Relation::greaterThanOrEqual;
constexpr std::nullopt_t requiredRow = std::nullopt;

double violationOf(const OptimumRow& row, double x, double y)
{
    double v = row.a * x + row.b * y - row.c;
    switch (row.relation) {
    case Relation::equal:
        return std::abs(v);
    case Relation::lessThanOrEqual:
        return std::max(v, 0.0);
    default:
        return std::max(-v, 0.0);
    }
}

} // namespace

TEST(LayoutSolverOptimum, ReachesTheOptimumOfEveryPriorityLevel)
{
    const OptimumSystem systems[] = {
        { "conflicting wishes split by a lower priority",
            { { 1, 0, optimumGE, 0, requiredRow }, { 0, 1, optimumGE, 0, requiredRow },
                { 1, 1, optimumLE, 100, requiredRow }, { 1, 0, optimumEQ, 80, 750 },
                { 0, 1, optimumEQ, 60, 750 }, { 1, -1, optimumEQ, 0, 250 } },
            50, 50, { { 750, 40 }, { 250, 0 } } },
        { "a wish past the box",
            { { 1, 0, optimumGE, 0, requiredRow }, { 1, 0, optimumLE, 50, requiredRow },
                { 0, 1, optimumGE, 0, requiredRow }, { 0, 1, optimumLE, 50, requiredRow },
                { 1, 1, optimumEQ, 120, 500 }, { 1, 0, optimumEQ, 10, 100 } },
            50, 50, { { 500, 20 }, { 100, 40 } } },
        { "soft inequalities against soft wishes",
            { { 1, 0, optimumGE, 0, requiredRow }, { 0, 1, optimumGE, 0, requiredRow },
                { 1, 0, optimumLE, 100, requiredRow }, { 0, 1, optimumLE, 100, requiredRow },
                { 1, 2, optimumGE, 150, 900 }, { 3, 1, optimumLE, 120, 900 }, { 1, 0, optimumEQ, 100, 400 },
                { 0, 1, optimumEQ, 0, 400 }, { 1, -1, optimumEQ, 5, 10 } },
            18, 66, { { 900, 0 }, { 400, 148 }, { 10, 53 } } },
        { "coefficients weigh the violations",
            { { 1, 0, optimumGE, 0, requiredRow }, { 0, 1, optimumGE, 0, requiredRow },
                { 1, 0, optimumLE, 40, requiredRow }, { 2, 0, optimumEQ, 100, 600 },
                { -1, 1, optimumEQ, 10, 600 }, { 1, 1, optimumEQ, 100, 600 }, { 0, 1, optimumEQ, 30, 1 } },
            40, 50, { { 600, 30 }, { 1, 20 } } },
        { "three levels, each deciding one thing",
            { { 1, 0, optimumGE, -50, requiredRow }, { 1, 0, optimumLE, 50, requiredRow },
                { 0, 1, optimumGE, -50, requiredRow }, { 0, 1, optimumLE, 50, requiredRow },
                { 1, 1, optimumLE, 30, requiredRow }, { 1, -1, optimumGE, 10, 999 },
                { 1, 0, optimumEQ, 40, 998 }, { 0, 1, optimumEQ, 0, 997 }, { 1, 1, optimumEQ, 100, 1 } },
            40, -10, { { 999, 0 }, { 998, 0 }, { 997, 10 }, { 1, 70 } } },
    };
    for (const OptimumSystem& system : systems) {
        SCOPED_TRACE(system.name);
        // In both orders: the optimum does not depend on the order of adding.
        for (bool reversed : { false, true }) {
            SCOPED_TRACE(reversed ? "added last to first" : "added first to last");
            Variable x { "x" };
            Variable y { "y" };
            Solver solver;
            std::vector<OptimumRow> rows = system.rows;
            if (reversed)
                std::reverse(rows.begin(), rows.end());
            for (const OptimumRow& row : rows) {
                Constraint constraint(x * row.a + y * row.b, row.relation, Expression(row.c),
                    row.priority.value_or(requiredPriority));
                ASSERT_EQ(solver.addConstraint(constraint), Status::ok) << constraint.description();
            }
            double sx = solver.value(x);
            double sy = solver.value(y);
            std::map<float, double> levels;
            for (const OptimumRow& row : system.rows) {
                if (row.priority)
                    levels[*row.priority] += violationOf(row, sx, sy);
                else
                    EXPECT_LE(violationOf(row, sx, sy), 1e-9) << "a requiredRow constraint holds";
            }
            for (const OptimumLevel& level : system.optima)
                EXPECT_NEAR(levels[level.priority], level.violation, 1e-7) << "priority " << level.priority;
            EXPECT_NEAR(sx, system.x, 1e-7);
            EXPECT_NEAR(sy, system.y, 1e-7);
        }
    }
}
