/*
 * Moves both sides of a relation together, merges them into one term per variable against a single
 * constant, and prints that form for reports.
 */
#include "Platform/UIKit/Layout/Constraint.h"

#include <algorithm>
#include <sstream>

namespace UIKit::Layout {

Constraint::Constraint(const Expression& left, Relation relation, const Expression& right, float priority)
    : m_data(std::make_shared<Data>())
{
    Expression difference = left - right;
    // Few terms: a quadratic merge keeps the written order of first occurrences.
    for (const Term& term : difference.terms()) {
        auto same = std::find_if(m_data->terms.begin(), m_data->terms.end(),
            [&](const Term& kept) { return kept.variable == term.variable; });
        if (same == m_data->terms.end())
            m_data->terms.push_back(term);
        else
            same->coefficient += term.coefficient;
    }
    // The comparison is exact: x - x disappears, but a tiny rounding remainder stays as a term.
    std::erase_if(m_data->terms, [](const Term& term) { return term.coefficient == 0; });
    // Anything but an inequality, a raw value outside the three among them, is an equality.
    m_data->relation = Relation::equal;
    switch (relation) {
    case Relation::lessThanOrEqual:
    case Relation::greaterThanOrEqual:
        m_data->relation = relation;
        break;
    case Relation::equal:
        break;
    }
    // The constant crosses back over the relation, so its sign flips: 2x + 3 <= x + 10 has the
    // difference x - 7 and is kept as x <= 7.
    m_data->constant = -difference.constant();
    m_data->priority = priority;
}

std::string Constraint::description() const
{
    std::ostringstream text;
    bool first = true;
    for (const Term& term : m_data->terms) {
        if (!first)
            text << " + ";
        first = false;
        if (term.coefficient != 1)
            text << term.coefficient << " * ";
        text << (term.variable.name().empty() ? "?" : term.variable.name());
    }
    // No term is left: x == x + 5 prints as 0 == 5.
    if (first)
        text << 0;
    // Raw values -1, 0 and 1 pick entries 0, 1 and 2; the constructor stores no other relation, so
    // the index stays in range.
    static constexpr const char* relations[] = { " <= ", " == ", " >= " };
    text << relations[static_cast<int>(m_data->relation) + 1] << m_data->constant << " (priority "
         << m_data->priority << ")";
    return text.str();
}

} // namespace UIKit::Layout
