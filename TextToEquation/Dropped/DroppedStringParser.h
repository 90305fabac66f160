#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/RegularExpression.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Abacor {

// Takes one number out of a text dropped or pasted onto the calculator ("Total: 12 apples",
// "1,234.56", "−5"): the first run of digits, dots and commas (with a minus before it), read with
// the calculator's decimal separator, "." or ",", and the other one as grouping. Nothing here
// throws.
class ABACOR_EXPORT DroppedStringParser {
public:
    explicit DroppedStringParser(std::string decimalSeparator);

    // None when the text holds no number, or the separator is neither "." nor ",".
    std::optional<Foundation::DecimalNumber> number(std::string_view text) const;
    // The candidate without grouping separators, cut to its first run of the allowed characters;
    // none when nothing is left or the separator is neither "." nor ",".
    std::optional<std::string> removeGroupingSeparator(std::string_view text) const;

    const std::string& decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(std::string separator) { m_decimalSeparator = std::move(separator); }

    const std::shared_ptr<const Foundation::RegularExpression>& sanitizeNumberInputExpression() const
    {
        return m_sanitizeNumberInputExpression;
    }
    const std::shared_ptr<const Foundation::RegularExpression>& numberWithCommaSeparatorExpression() const
    {
        return m_numberWithCommaSeparatorExpression;
    }
    const std::shared_ptr<const Foundation::RegularExpression>& numberWithDotSeparatorExpression() const
    {
        return m_numberWithDotSeparatorExpression;
    }

private:
    std::string m_decimalSeparator;
    std::shared_ptr<const Foundation::RegularExpression> m_sanitizeNumberInputExpression;
    std::shared_ptr<const Foundation::RegularExpression> m_numberWithCommaSeparatorExpression;
    std::shared_ptr<const Foundation::RegularExpression> m_numberWithDotSeparatorExpression;
};

} // namespace Abacor
