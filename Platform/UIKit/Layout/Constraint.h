#pragma once

#include "Platform/UIKit/Layout/Expression.h"

#include <memory>
#include <string>

namespace UIKit::Layout {

// The platform's relation values: -1, 0 and 1. A value outside them is read as equal.
enum class Relation : int { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

// Priorities are the platform's: 1 to 1000, where 1000 is required. A solver orders any two distinct
// priorities strictly: one constraint of 999 outweighs any number of constraints of 998.
inline constexpr float requiredPriority = 1000;

// A linear relation between unknowns, kept as `sum of terms  relation  constant`, so that the
// constant is exactly what a layout constraint calls its constant: `left == parent.left + 8` is
// `left - parent.left == 8`. A handle: copies are the same constraint, and solvers know it by that
// identity. Its terms, relation and priority are fixed; the constant changes only through the solver
// that holds it (`Solver::setConstant`), which re-solves from where it stands.
class Constraint {
public:
    // left relation right. Terms of one variable are added up and zero terms dropped.
    Constraint(const Expression& left, Relation relation, const Expression& right,
        float priority = requiredPriority);

    const std::vector<Term>& terms() const noexcept { return m_data->terms; }
    Relation relation() const noexcept { return m_data->relation; }
    double constant() const noexcept { return m_data->constant; }
    float priority() const noexcept { return m_data->priority; }
    bool isRequired() const noexcept { return m_data->priority >= requiredPriority; }

    bool operator==(const Constraint& other) const noexcept { return m_data == other.m_data; }
    const void* identity() const noexcept { return m_data.get(); }

    // "left + -1 * parent.left == 8 (priority 1000)", for reports.
    std::string description() const;

private:
    friend class Solver;
    struct Data {
        std::vector<Term> terms;
        Relation relation = Relation::equal;
        double constant = 0;
        float priority = requiredPriority;
        const void* solver = nullptr; // the solver that holds it, if any
    };
    std::shared_ptr<Data> m_data;
};

} // namespace UIKit::Layout
