#include "tests/UIKitLayout/ExactSimplex.h"

#include <algorithm>
#include <functional>

namespace ExactSimplex {

namespace {

bool isRequired(const Row& row)
{
    return row.priority >= 1000;
}

// A = b, z >= 0, in a dense tableau kept in canonical form for its basis.
class Tableau {
public:
    // Each row with its slack (inequalities), its errors (non-required rows: how far the row is off)
    // and an artificial symbol, the first basis.
    Tableau(std::size_t unknowns, const std::vector<Row>& rows)
    {
        std::size_t columns = 2 * unknowns;
        std::vector<std::size_t> firstExtra;
        for (const Row& row : rows) {
            firstExtra.push_back(columns);
            columns += (row.relation != Relation::equal ? 1 : 0)
                + (isRequired(row)                        ? 0
                        : row.relation == Relation::equal ? 2
                                                          : 1);
        }
        m_artificialStart = columns;
        columns += rows.size();
        m_columns = columns;
        m_allowed.assign(columns, true);
        m_errorPriority.assign(columns, 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            std::vector<mpq_class> cells(columns + 1);
            for (const auto& [unknown, coefficient] : row.terms) {
                cells[2 * unknown] += mpq_class(coefficient);
                cells[2 * unknown + 1] -= mpq_class(coefficient);
            }
            std::size_t column = firstExtra[i];
            double sign = row.relation == Relation::lessThanOrEqual ? 1 : -1;
            if (row.relation != Relation::equal)
                cells[column++] = sign;
            if (!isRequired(row)) {
                if (row.relation == Relation::equal) {
                    cells[column] = -1;
                    m_errorPriority[column++] = row.priority;
                    cells[column] = 1;
                    m_errorPriority[column++] = row.priority;
                } else {
                    cells[column] = -sign;
                    m_errorPriority[column++] = row.priority;
                }
            }
            cells[columns] = mpq_class(row.constant);
            if (cells[columns] < 0) {
                for (mpq_class& cell : cells)
                    cell = -cell;
            }
            cells[m_artificialStart + i] = 1;
            m_cells.push_back(std::move(cells));
            m_basis.push_back(m_artificialStart + i);
        }
    }

    // Phase one: whether the artificial symbols can all reach 0. Afterwards they leave the basis
    // (or stay, at 0, in rows that repeat others) and never enter again.
    bool phaseOne()
    {
        mpq_class value = minimise([&](std::size_t column) { return column >= m_artificialStart; });
        if (value != 0)
            return false;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (m_basis[i] < m_artificialStart)
                continue;
            for (std::size_t column = 0; column < m_artificialStart; ++column) {
                if (m_cells[i][column] != 0) {
                    pivot(i, column);
                    break;
                }
            }
        }
        std::fill(m_allowed.begin() + static_cast<std::ptrdiff_t>(m_artificialStart), m_allowed.end(), false);
        return true;
    }

    // Minimises the sum of the errors of one priority, then keeps to its optimum: a column whose
    // reduced cost is positive at the optimum is zero in every optimal point, and leaves the problem.
    mpq_class level(float priority)
    {
        auto costs = [&](std::size_t column) { return m_errorPriority[column] == priority; };
        mpq_class value = minimise(costs);
        std::vector<mpq_class> reduced = reducedCosts(costs);
        for (std::size_t column = 0; column < m_columns; ++column) {
            if (m_allowed[column] && reduced[column] > 0)
                m_allowed[column] = false;
        }
        return value;
    }

private:
    std::vector<mpq_class> reducedCosts(const std::function<bool(std::size_t)>& costs) const
    {
        std::vector<mpq_class> reduced(m_columns);
        for (std::size_t column = 0; column < m_columns; ++column)
            reduced[column] = costs(column) ? 1 : 0;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (!costs(m_basis[i]))
                continue;
            for (std::size_t column = 0; column < m_columns; ++column) {
                if (m_cells[i][column] != 0)
                    reduced[column] -= m_cells[i][column];
            }
        }
        return reduced;
    }

    // The primal simplex with Bland's rule (lowest entering column, ties of the ratio test to the
    // lowest basic column): it cannot cycle on exact numbers. Costs are 0 or 1, so the objective is
    // bounded below by 0 and some row always limits an improving column.
    mpq_class minimise(const std::function<bool(std::size_t)>& costs)
    {
        for (;;) {
            std::vector<mpq_class> reduced = reducedCosts(costs);
            std::size_t entering = m_columns;
            for (std::size_t column = 0; column < m_columns; ++column) {
                if (m_allowed[column] && reduced[column] < 0) {
                    entering = column;
                    break;
                }
            }
            if (entering == m_columns)
                break;
            std::size_t leaving = m_cells.size();
            mpq_class best;
            for (std::size_t i = 0; i < m_cells.size(); ++i) {
                if (m_cells[i][entering] <= 0)
                    continue;
                mpq_class ratio = m_cells[i][m_columns] / m_cells[i][entering];
                if (leaving == m_cells.size() || ratio < best
                    || (ratio == best && m_basis[i] < m_basis[leaving])) {
                    leaving = i;
                    best = ratio;
                }
            }
            pivot(leaving, entering);
        }
        mpq_class value;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (costs(m_basis[i]))
                value += m_cells[i][m_columns];
        }
        return value;
    }

    void pivot(std::size_t row, std::size_t column)
    {
        std::vector<mpq_class>& pivotRow = m_cells[row];
        mpq_class factor = 1 / pivotRow[column];
        for (mpq_class& cell : pivotRow) {
            if (cell != 0)
                cell *= factor;
        }
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (i == row || m_cells[i][column] == 0)
                continue;
            mpq_class times = m_cells[i][column];
            for (std::size_t j = 0; j <= m_columns; ++j) {
                if (pivotRow[j] != 0)
                    m_cells[i][j] -= times * pivotRow[j];
            }
        }
        m_basis[row] = column;
    }

    std::vector<std::vector<mpq_class>> m_cells; // each row: the columns, then the right-hand side
    std::vector<std::size_t> m_basis;
    std::vector<bool> m_allowed;
    std::vector<float> m_errorPriority; // 0: not an error
    std::size_t m_columns = 0;
    std::size_t m_artificialStart = 0;
};

} // namespace

mpq_class violation(const Row& row, const std::vector<double>& values)
{
    mpq_class off = -mpq_class(row.constant);
    for (const auto& [unknown, coefficient] : row.terms)
        off += mpq_class(coefficient) * mpq_class(values[unknown]);
    switch (row.relation) {
    case Relation::lessThanOrEqual:
        return off > 0 ? off : mpq_class(0);
    case Relation::greaterThanOrEqual:
        return off < 0 ? mpq_class(-off) : mpq_class(0);
    case Relation::equal:
        return abs(off);
    }
    return off;
}

bool feasible(std::size_t unknowns, const std::vector<Row>& rows)
{
    std::vector<Row> required;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(required), isRequired);
    Tableau tableau(unknowns, required);
    return tableau.phaseOne();
}

std::optional<std::vector<Level>> optimum(std::size_t unknowns, const std::vector<Row>& rows)
{
    Tableau tableau(unknowns, rows);
    if (!tableau.phaseOne())
        return std::nullopt;
    std::vector<float> priorities;
    for (const Row& row : rows) {
        if (!isRequired(row))
            priorities.push_back(row.priority);
    }
    std::sort(priorities.begin(), priorities.end(), std::greater<>());
    priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
    std::vector<Level> levels;
    levels.reserve(priorities.size());
    for (float priority : priorities)
        levels.push_back({ priority, tableau.level(priority) });
    return levels;
}

} // namespace ExactSimplex
