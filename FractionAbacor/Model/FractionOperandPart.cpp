/*
 * Gives each operand part a fixed debug text; the returned views refer to string literals, so they
 * stay valid for the program's lifetime.
 */
#include "FractionAbacor/Model/FractionOperandPart.h"

namespace Abacor {

std::string_view debugDescription(FractionOperandPart part)
{
    switch (part) {
    case FractionOperandPart::integer:
        return "Integer part";
    case FractionOperandPart::numerator:
        return "Numerator part";
    case FractionOperandPart::denominator:
        return "Denominator part";
    }
    return "Integer part";
}

} // namespace Abacor
