#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <cstdint>
#include <memory>

namespace Abacor {

class QVAbacor;

// Types a number that directly follows another one ("5 3", "one two three") into the engine, key
// by key, so the two join digit by digit as if typed: 53, 123.
class ABACOR_EXPORT InputToEquationHelper {
public:
    // The visible-digit budget sent with every key.
    static constexpr std::int64_t defaultMaxDigitsVisible = 25;

    explicit InputToEquationHelper(std::shared_ptr<Log> logger = nullptr);

    // Clears the engine's last number and types the last number's digits followed by the
    // operand's. Nothing happens without a current equation, when its last item is no number, or
    // when the operand is not-a-number.
    void appendOperand(const Operand& operand, QVAbacor& abacor);

    // Plain digits, "." and a leading "-", whatever the current locale (no locale drops a sign or
    // writes other digits); at most 20 fraction and 20 significant digits, halves to even, every
    // integer digit. Not-a-number is the empty text.
    const Foundation::NumberFormatter& numberFormatter() const { return m_numberFormatter; }
    std::int64_t maxDigitsVisible() const { return m_maxDigitsVisible; }
    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    std::shared_ptr<Log> m_logger;
    Foundation::NumberFormatter m_numberFormatter;
    std::int64_t m_maxDigitsVisible = defaultMaxDigitsVisible;
};

} // namespace Abacor
