#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Abacor {

// Writes one decimal number as display text, choosing by itself between plain decimal notation
// (up to `maximumSignificantDigitsDecimal` significant digits, grouped) and scientific notation (up
// to `maximumSignificantDigitsScientific`): large values, and small ones whose plain text would be
// long and start with three or more zeros after the point, are written in scientific notation.
//
// Reusable: every call sets again everything the text depends on. Not for concurrent use.
class ABACOR_EXPORT NSDecimalNumberTextFormatter {
public:
    struct Configuration {
        std::string exponentSymbol = "e";
        std::string decimalSeparator = ".";
        std::string groupingSeparator = ",";
        std::string notANumberSymbol = "Error";
        std::int64_t maximumSignificantDigitsDecimal = 16;
        std::int64_t maximumSignificantDigitsScientific = 14;

        bool isValid() const
        {
            return maximumSignificantDigitsDecimal > 0 && maximumSignificantDigitsScientific > 0;
        }
    };

    static std::shared_ptr<NSDecimalNumberTextFormatter> create();
    NSDecimalNumberTextFormatter();

    // The text of number; not-a-number gives the configuration's notANumberSymbol. The empty text
    // when no text can be made. The configuration is not checked: callers pass a valid one.
    std::string format(const Foundation::DecimalNumber& number, const Configuration& configuration);

private:
    void configureMeasuringNumberFormatter();
    void configureNumberFormatter(
        const Configuration& configuration, const Foundation::DecimalNumber& number);
    void setNumberStyle(const Configuration& configuration, const Foundation::DecimalNumber& number);
    static std::int64_t numberOfZeros(std::string_view text);

    Foundation::NumberFormatter m_numberFormatter;
    Foundation::NumberFormatter m_measuringNumberFormatter;
};

} // namespace Abacor
