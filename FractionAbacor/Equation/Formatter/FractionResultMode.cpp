/*
 * Gives each result mode its debug name and steps through the modes in a closed cycle, so three
 * steps lead back to the starting mode.
 */
#include "FractionAbacor/Equation/Formatter/FractionResultMode.h"

namespace Abacor {

std::string_view debugDescription(FractionResultMode mode) noexcept
{
    switch (mode) {
    case FractionResultMode::mixed:
        return "Compound";
    case FractionResultMode::improper:
        return "simple";
    case FractionResultMode::rational:
        return "decimalNumber";
    }
    // Reached just when the value matches none of the enumerators, for example after a cast from
    // another integer.
    return "";
}

void shiftToRight(FractionResultMode& mode) noexcept
{
    switch (mode) {
    case FractionResultMode::mixed:
        mode = FractionResultMode::improper;
        return;
    case FractionResultMode::improper:
        mode = FractionResultMode::rational;
        return;
    case FractionResultMode::rational:
        mode = FractionResultMode::mixed;
        return;
    }
}

} // namespace Abacor
