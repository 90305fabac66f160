// The locale-dependent parts of DecimalNumber: reading and writing with a locale's decimal separator.
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/ICUSupport.h"

#include <map>
#include <mutex>
#include <unicode/dcfmtsym.h>

namespace Foundation {

namespace {

// The locale's decimal separator ("." when ICU knows none). Looked up once per locale: building
// ICU's symbols costs far more than a parse.
std::string decimalSeparator(const Locale& locale)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> separators;
    std::lock_guard lock(mutex);
    if (auto found = separators.find(locale.identifier()); found != separators.end())
        return found->second;
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(toICULocale(locale), status);
    std::string separator = ".";
    if (U_SUCCESS(status)) {
        std::string text = toUTF8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        if (!text.empty())
            separator = std::move(text);
    }
    separators.emplace(locale.identifier(), separator);
    return separator;
}

} // namespace

DecimalNumber::DecimalNumber(std::string_view text, const Locale& locale)
    : DecimalNumber(parse(text, decimalSeparator(locale)))
{ }

std::string DecimalNumber::description(const Locale& locale) const
{
    return description(std::string_view(decimalSeparator(locale)));
}

} // namespace Foundation
