#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Abacor {

// The separators and fraction-digit preferences of every display text. One object is shared by
// the calculator text helper and its operator text helper, so a change here reaches both; every
// text reads it afresh. Main thread only. None of these fail.
class ABACOR_EXPORT CalculatorTextHelperConfiguration : public Foundation::Object {
public:
    static std::shared_ptr<CalculatorTextHelperConfiguration> create();
    // The current locale's decimal separator (empty when it has none), no minimum and no maximum
    // of fraction digits.
    CalculatorTextHelperConfiguration();

    const std::string& decimalSeparator() const { return m_decimalSeparator; }
    // Every setter tells the kept texts (noteTextContextChange): fields change in place.
    void setDecimalSeparator(std::string separator)
    {
        m_decimalSeparator = std::move(separator);
        noteTextContextChange();
    }
    std::int64_t minimumFractionDigits() const { return m_minimumFractionDigits; }
    void setMinimumFractionDigits(std::int64_t digits)
    {
        m_minimumFractionDigits = digits;
        noteTextContextChange();
    }
    // std::numeric_limits<std::int64_t>::max() means no limit.
    std::int64_t maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(std::int64_t digits)
    {
        m_maximumFractionDigits = digits;
        noteTextContextChange();
    }

    // The current locale's grouping separator, unless that is the decimal separator: then ","
    // when the decimal separator is "." and "." otherwise, so the two never read alike.
    std::string groupingSeparator() const;

private:
    std::string m_decimalSeparator;
    std::int64_t m_minimumFractionDigits = 0;
    std::int64_t m_maximumFractionDigits = std::numeric_limits<std::int64_t>::max();
};

} // namespace Abacor
