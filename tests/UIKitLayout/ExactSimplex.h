// A second solver for the differential tests, exact where the layout solver rounds: a dense
// two-phase simplex over GMP rationals with Bland's rule, solving a whole system from scratch.
// It shares nothing with the layout solver (other method, other numbers) so that the two cannot
// share a mistake.
#pragma once

#include <cstddef>
#include <gmpxx.h>
#include <optional>
#include <vector>

namespace ExactSimplex {

enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };

// sum of coefficient x unknown  relation  constant, at a priority; required at 1000 and above.
struct Row {
    std::vector<std::pair<std::size_t, double>> terms; // (unknown, coefficient)
    Relation relation = Relation::equal;
    double constant = 0;
    float priority = 1000;
};

// How far `row` is off at `values`, exactly (the doubles as the binary fractions they are).
mpq_class violation(const Row& row, const std::vector<double>& values);

// Whether some point meets every required row.
bool feasible(std::size_t unknowns, const std::vector<Row>& rows);

struct Level {
    float priority;
    mpq_class violation; // the least total violation of the level's rows
};

// None when the required rows conflict. Otherwise, for each distinct non-required priority,
// highest first, the least total violation of its rows among the points that meet the required
// rows and reach the optima of the levels above.
std::optional<std::vector<Level>> optimum(std::size_t unknowns, const std::vector<Row>& rows);

} // namespace ExactSimplex
