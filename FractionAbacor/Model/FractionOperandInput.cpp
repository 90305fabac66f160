/*
 * Joins the part's text and the digit's text into one debug line.
 */
#include "FractionAbacor/Model/FractionOperandInput.h"

namespace Abacor {

std::string FractionOperandInput::debugDescription() const
{
    // The Abacor:: prefix is required: the member of the same name hides the free functions.
    return std::string(Abacor::debugDescription(m_part)) + " digit: " + Abacor::debugDescription(m_digit);
}

} // namespace Abacor
