/*
 * Joins the items' plain texts into one line. The helper join throws at the first item without a
 * text, or at the end when nothing was written. formatToString turns that error into a log record
 * and an absent result, so a partly joined text is never returned.
 */
#include "FractionAbacor/Equation/Formatter/EquationFormatter.h"

#include "Abacor/Shared/Log.h"
#include "FractionAbacor/Model/StringRepresentableEquationItem.h"

namespace Abacor {

namespace {

// The place the failure record names; log readers have always seen these.
constexpr std::int64_t failureRecordLine = 23;
constexpr std::string_view failureRecordFunction = "formatToString(_:)";

std::string join(const FractionEquation& equation)
{
    std::string text;
    for (const auto& item : equation.components()) {
        // A null item also gives null here, so it is reported as not representable.
        auto* representable = dynamic_cast<const StringRepresentableEquationItem*>(item.get());
        if (!representable)
            throw EquationFormatter::EquationFormatterError(
                EquationFormatter::EquationFormatterError::equationComponentIsNotStringRepresentable);
        text += representable->stringRepresentation();
    }
    // Tested on the joined text, which covers both an equation without items and one whose items
    // all give empty texts.
    if (text.empty())
        throw EquationFormatter::EquationFormatterError(
            EquationFormatter::EquationFormatterError::equationStringRepresentationIsEmpty);
    return text;
}

} // namespace

const char* EquationFormatter::EquationFormatterError::what() const noexcept
{
    switch (m_case) {
    case equationComponentIsNotStringRepresentable:
        return "equationComponentIsNotStringRepresentable";
    case equationStringRepresentationIsEmpty:
        return "equationStringRepresentationIsEmpty";
    }
    // Reached only if m_case holds a value outside the enum.
    return "";
}

std::optional<std::string> EquationFormatter::formatToString(const FractionEquation& equation)
{
    // Only the formatter's own error is handled; anything else, such as std::bad_alloc, passes on
    // to the caller.
    try {
        return join(equation);
    } catch (const EquationFormatterError& error) {
        Log::default_()->error(std::string("EquationFormatter failed with error: ") + error.what(), {},
            __FILE__, failureRecordLine, failureRecordFunction);
        return std::nullopt;
    }
}

} // namespace Abacor
