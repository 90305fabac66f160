#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Equation/Formatter/FractionResultMode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Abacor {

// What one formatting of a fraction result needs to know of the host's display. The host makes
// one per call and sets the result afterwards. Getters and setters; none fail.
class ABACOR_EXPORT FractionResultFormatConfiguration {
public:
    FractionResultFormatConfiguration(FractionResultMode resultMode, std::string decimalSeparator,
        std::string groupingSeparator, bool forceDecimals, std::int64_t maximumVisibleDigits,
        std::int64_t maximumDecimalDigits)
        : m_resultMode(resultMode)
        , m_decimalSeparator(std::move(decimalSeparator))
        , m_groupingSeparator(std::move(groupingSeparator))
        , m_forceDecimals(forceDecimals)
        , m_maximumVisibleDigits(maximumVisibleDigits)
        , m_maximumDecimalDigits(maximumDecimalDigits)
    { }

    // Absent when the configuration is made.
    const std::optional<FractionEngineResult>& result() const noexcept { return m_result; }
    void setResult(std::optional<FractionEngineResult> result) { m_result = std::move(result); }
    FractionResultMode resultMode() const noexcept { return m_resultMode; }
    void setResultMode(FractionResultMode mode) noexcept { m_resultMode = mode; }
    const std::string& decimalSeparator() const noexcept { return m_decimalSeparator; }
    void setDecimalSeparator(std::string separator) { m_decimalSeparator = std::move(separator); }
    const std::string& groupingSeparator() const noexcept { return m_groupingSeparator; }
    void setGroupingSeparator(std::string separator) { m_groupingSeparator = std::move(separator); }
    // Show all maximumDecimalDigits fraction digits, zeros too.
    bool forceDecimals() const noexcept { return m_forceDecimals; }
    void setForceDecimals(bool force) noexcept { m_forceDecimals = force; }
    // Carried for the host's display; the formatter does not read it.
    std::int64_t maximumVisibleDigits() const noexcept { return m_maximumVisibleDigits; }
    void setMaximumVisibleDigits(std::int64_t digits) noexcept { m_maximumVisibleDigits = digits; }
    // The most fraction digits of a decimal text.
    std::int64_t maximumDecimalDigits() const noexcept { return m_maximumDecimalDigits; }
    void setMaximumDecimalDigits(std::int64_t digits) noexcept { m_maximumDecimalDigits = digits; }
    // maximumDecimalDigits when decimals are forced, else 0.
    std::int64_t minimumDecimalDigits() const noexcept
    {
        return m_forceDecimals ? m_maximumDecimalDigits : 0;
    }

private:
    std::optional<FractionEngineResult> m_result;
    FractionResultMode m_resultMode;
    std::string m_decimalSeparator;
    std::string m_groupingSeparator;
    bool m_forceDecimals;
    std::int64_t m_maximumVisibleDigits;
    std::int64_t m_maximumDecimalDigits;
};

} // namespace Abacor
