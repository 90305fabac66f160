// Outside text (pasted, dictated, dropped) read as a number and written back: never a crash, what
// was read is a value the decimal holds, and it writes and reads back to the same value.
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using Foundation::Locale;
using Foundation::NumberFormatter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Locale::setCurrent(Locale("en_US"));
        return true;
    }();
    (void)ready;
    static NumberFormatter reader = [] {
        NumberFormatter formatter;
        formatter.setNumberStyle(NumberFormatter::Style::decimal);
        return formatter;
    }();
    static NumberFormatter writer = [] {
        NumberFormatter formatter;
        formatter.setMinimumIntegerDigits(1);
        formatter.setMaximumFractionDigits(999);
        return formatter;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)writer.string(std::string_view(text));
    auto value = reader.number(text);
    if (!value || *value == "NaN")
        return 0;
    if (Foundation::DecimalNumber(std::string_view(*value)).isNaN())
        std::abort();
    auto written = writer.string(std::string_view(*value));
    if (!written)
        std::abort();
    auto again = reader.number(*written);
    if (!again || *again != *value)
        std::abort();
    return 0;
}
