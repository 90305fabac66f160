#pragma once

// A check of the standard calculator that shares no code with it: it reads an equation as the
// host shows it (the text of its `equation:` line, "12+3×4=24") with a parser of its own, says
// whether the equation is well formed, and computes what its left side may be worth.
//
// It computes exactly, in interval arithmetic over GMP's rationals. A shown number stands for the
// numbers its shown digits round from; each of the calculator's exact operations may round its
// result to 38 significant digits, and its functions of doubles are off by a relative 10^-12 at
// most before they snap to a whole number within 10^-14. A result outside the decimal's range
// (beyond 10^165 or, but for 0, below 10^-128) is an error, as a division by zero and a
// function's domain error are. Where the intervals cannot tell (a divisor that may or may not be
// 0), both outcomes are allowed.
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>

namespace ShownEquation {

// How a locale writes numbers and signs in the equation text.
struct Notation {
    std::string decimalSeparator = ".";
    std::string groupingSeparator = ","; // none when empty
    std::string minusSign = "-"; // of a negative number
    std::string subtraction = "-"; // the operator
    std::string errorText = "Error";
};

struct Settings {
    Notation notation;
    // Angles of the trigonometric functions in degrees (else radians).
    bool degrees = false;
    // The digits a decimal number may show: one with k integer digits shows all its fraction digits
    // up to `digits` - k and is rounded there, so "2" stands for 2 ± 0.5e-19 on the equation line
    // (20). A shown "0" is exactly 0 there: a number too small to show in so many places is shown in
    // scientific notation. 0: a number stands for what its last shown digit rounds from (a display).
    int digits = 20;
    // The calculator rounds its results to this many decimal places.
    std::optional<int> resultPlaces;
};

// What a shown value may be: a number of [low, high] (any number when unbounded), an error, or
// either.
struct Range {
    bool mayBeError = false;
    bool mayBeNumber = true;
    bool bounded = true;
    mpq_class low;
    mpq_class high;

    static Range between(const mpq_class& low, const mpq_class& high);
    static Range point(const mpq_class& value) { return between(value, value); }
    static Range error();
    static Range anyNumber();
    // Some outcome the two ranges share.
    bool meets(const Range& other) const;
    std::string description() const;
};

// The numbers a shown number ("1,234.5", "-2.5e-9", "0") stands for; none when the text is no number.
std::optional<Range> numberRange(std::string_view text, const Settings& settings);

// Empty when `text` is well formed: a closed equation ("left=result", the left side complete and
// the result a number or the error text) or an open one, which may stop where a key can go on (after
// a binary operator or "(", with brackets still open, or with an empty "()"). Otherwise what is wrong,
// and where: a number, "(" or constant right after a number or ")"; a binary or postfix operator
// first, after "(" or after a binary operator; a ")" without its "("; a grouped exponent after EE.
std::string shapeFault(std::string_view text, const Settings& settings);

// The value of a complete expression (a closed equation's left side). Percentages are read as the
// calculator rewrites them: a + b% is a + a × b ÷ 100 with a the value of the bracket's terms
// before the "+" (likewise for "-"); any other b% is b ÷ 100. Throws std::invalid_argument when the
// expression is not well formed.
Range evaluate(std::string_view expression, const Settings& settings);

// For a closed equation: empty when its shown result can be its left side's value (the error text
// only where the left side may be an error); else why not. An open equation passes.
std::string resultFault(std::string_view text, const Settings& settings);

// Whether an equation, completed as "=" would complete it (open brackets closed, a trailing binary
// operator or "(" dropped), may give an error. False for a text that is not well formed.
bool mayGiveError(std::string_view text, const Settings& settings);

} // namespace ShownEquation
