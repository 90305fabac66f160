#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Equation/Formatter/FormattedFractionResult.h"
#include "FractionAbacor/Equation/Formatter/FractionResultFormatConfiguration.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <string>

namespace Abacor {

// Turns a fraction result into the texts of the chosen mode. Decimals are written from the exact
// value (never through a double) by one number formatter without style, which every decimal
// formatting reconfigures: not for use from two threads at once.
class ABACOR_EXPORT FractionResultFormatter {
public:
    FractionResultFormatter() = default;

    // Without a result, decimal("0") in every mode. mixed: the stored parts' plain texts (the sign
    // is the operand's own flag, not part of the texts); improper: the one improper fraction, the
    // sign on its numerator; rational: the value with the configured separators and fraction digits,
    // rounded half to even. Never fails: a not-a-number part is written "NaN" in the fraction
    // modes, and the rational text is empty when the formatter writes none.
    FormattedFractionResult formatResult(const FractionResultFormatConfiguration& configuration);
    // The components' debug texts joined with no separator; empty for an empty equation.
    std::string format(const FractionEquation& equation) const;

private:
    void configureFormatter(const FractionResultFormatConfiguration& configuration);

    Foundation::NumberFormatter m_formatter;
};

} // namespace Abacor
