/*
 * Fetches an operator's equation text from the current text source, as a new string or appended to
 * the caller's; the source is looked up on each call, not kept.
 */
#include "Abacor/Operators/OperatorItemSupport.h"

#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"

namespace Abacor {

std::string operatorEquationText(const EquationItem& item)
{
    const auto* source = EquationItemTextSource::current();
    if (!source)
        return {};
    return source->getEquationTextForOperator(item).value_or(std::string());
}

void appendOperatorEquationText(const EquationItem& item, std::string& text)
{
    if (const auto* source = EquationItemTextSource::current())
        source->appendEquationTextForOperator(item, text);
}

} // namespace Abacor
