#include "Abacor/Tools/UnitConverter.h"

#include "Platform/Foundation/Text/NumberFormatter.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

namespace Abacor {

std::string UnitConverter::text(
    double value, std::int64_t maximumFractionDigits, std::string_view decimalSeparator)
{
    // One formatter per thread, reset before each text: building an ICU formatter costs far more
    // than reconfiguring a built one, and no setting of one call survives into the next.
    thread_local Foundation::NumberFormatter formatter;
    formatter.resetSettings();
    formatter.setMaximumFractionDigits(maximumFractionDigits);
    formatter.setDecimalSeparator(std::string(decimalSeparator));
    if (auto formatted = formatter.string(value))
        return *formatted;
    return QVFrameworkCoreLogic::IdiomToolsRules::doubleDescription(value);
}

} // namespace Abacor
