/*
 * Takes the decimal separator from the locale once, at construction, and works out the grouping
 * separator against it at each call.
 */
#include "Abacor/Text/CalculatorTextHelperConfiguration.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"

namespace Abacor {

namespace {
const Foundation::RuntimeClassRegistration s_calculatorTextHelperConfigurationRuntimeClass(
    "QVCalculatorTextHelperConfiguration", [] { return CalculatorTextHelperConfiguration::create(); });
} // namespace

std::shared_ptr<CalculatorTextHelperConfiguration> CalculatorTextHelperConfiguration::create()
{
    return std::make_shared<CalculatorTextHelperConfiguration>();
}

CalculatorTextHelperConfiguration::CalculatorTextHelperConfiguration()
    : m_decimalSeparator(Foundation::Locale::current().decimalSeparator())
{
    // A new object may take the place of one that kept texts were made with.
    noteTextContextChange();
}

std::string CalculatorTextHelperConfiguration::groupingSeparator() const
{
    std::string grouping = Foundation::Locale::current().groupingSeparator();
    // Compared at each call, so a decimal separator set later counts too. If both are ",", the
    // result is "."; if both are ".", it is ",". Two empty separators also match and give ".".
    if (grouping != m_decimalSeparator)
        return grouping;
    return m_decimalSeparator == "." ? "," : ".";
}

} // namespace Abacor
