/*
 * In-place arithmetic on linear expressions: terms are appended or scaled, never merged, and the
 * constant goes through the same operation.
 */
#include "Platform/UIKit/Layout/Expression.h"

namespace UIKit::Layout {

Expression& Expression::operator+=(const Expression& other)
{
    m_terms.insert(m_terms.end(), other.m_terms.begin(), other.m_terms.end());
    m_constant += other.m_constant;
    return *this;
}

Expression& Expression::operator-=(const Expression& other)
{
    m_terms.reserve(m_terms.size() + other.m_terms.size());
    // Subtracting b + 3 from a + 8 gives the terms a and -1 x b with the constant 5.
    for (const Term& term : other.m_terms)
        m_terms.push_back({ term.variable, -term.coefficient });
    m_constant -= other.m_constant;
    return *this;
}

Expression& Expression::operator*=(double factor)
{
    for (Term& term : m_terms)
        term.coefficient *= factor;
    m_constant *= factor;
    return *this;
}

} // namespace UIKit::Layout
