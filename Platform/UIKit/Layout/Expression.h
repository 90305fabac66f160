#pragma once

#include "Platform/UIKit/Layout/Variable.h"

#include <vector>

namespace UIKit::Layout {

// coefficient x variable, one summand of an expression.
struct Term {
    Variable variable;
    double coefficient = 1;
};

// A linear expression: a sum of terms plus a constant. A value; a variable or a number converts to
// one, so constraints read as they are written: `child.left + 8`, `parent.width * 0.5`.
class Expression {
public:
    Expression(double constant = 0) // NOLINT(google-explicit-constructor): numbers are expressions
        : m_constant(constant)
    { }
    Expression(const Variable& variable) // NOLINT(google-explicit-constructor)
        : m_terms { Term { variable, 1 } }
    { }
    explicit Expression(std::vector<Term> terms, double constant = 0)
        : m_terms(std::move(terms))
        , m_constant(constant)
    { }

    // In the order they were added; a variable may occur more than once (the solver adds them up).
    const std::vector<Term>& terms() const noexcept { return m_terms; }
    double constant() const noexcept { return m_constant; }

    Expression& operator+=(const Expression& other);
    Expression& operator-=(const Expression& other);
    Expression& operator*=(double factor);
    Expression& operator/=(double divisor) { return *this *= 1 / divisor; }

private:
    std::vector<Term> m_terms;
    double m_constant = 0;
};

inline Expression operator+(Expression left, const Expression& right)
{
    return left += right;
}
inline Expression operator-(Expression left, const Expression& right)
{
    return left -= right;
}
inline Expression operator-(Expression expression)
{
    return expression *= -1;
}
inline Expression operator*(Expression expression, double factor)
{
    return expression *= factor;
}
inline Expression operator*(double factor, Expression expression)
{
    return expression *= factor;
}
inline Expression operator/(Expression expression, double divisor)
{
    return expression /= divisor;
}

} // namespace UIKit::Layout
