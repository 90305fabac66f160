// Fuzzes the decimal's text reader, its arithmetic and the decoders of its two stored forms: any
// input must give a well-formed value, not-a-number or a decode error, and never crash.
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Decimal/DecimalNumberArithmetic.h"
#include "Platform/Foundation/Decimal/DecimalNumberCoding.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Foundation/Runtime/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using Foundation::DecimalNumber;

// Traps instead of using assert, so a broken rule still stops the run in a build where NDEBUG
// removes asserts.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every value keeps the decimal's rules and survives its text and both stored forms.
void checkValue(const DecimalNumber& value)
{
    (void)value.doubleValue();
    (void)value.longLongValue();
    // Not-a-number only has to survive its text. The digit, exponent and equality checks below are
    // for numbers, so it returns before them.
    if (value.isNaN()) {
        check(DecimalNumber(value.description()).isNaN());
        return;
    }
    check(value.mantissa() < Foundation::DecimalArithmetic::powersOfTen[38]);
    check(value.exponent() >= -128 && value.exponent() <= 127);
    // Each number has one stored form. Zero has exponent 0 and no sign, and other mantissas drop
    // their trailing zeros: 1200 is 12 with exponent 2. At exponent 127 a trailing zero may stay,
    // because removing it would need exponent 128.
    if (value.mantissa() == 0)
        check(value.exponent() == 0 && !value.isSignMinus());
    else if (value.exponent() < 127)
        check(value.mantissa() % 10 != 0);
    check(DecimalNumber(value.description()) == value);
    check(Foundation::decimalNumberFromArchiveFields(Foundation::archiveFields(value)) == value);
    check(Foundation::decimalNumberFromCodableFields(Foundation::codableFields(value)) == value);
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;

    // Takes up to eight bytes; missing ones count as zero. The lowest bit picks the range: odd
    // values keep the other 63 bits, even ones are cut to -299 to 299. So 5 gives 2, and 1000
    // gives 500 % 300 = 200.
    std::int64_t integer()
    {
        std::int64_t value = 0;
        std::size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        // Mostly small values, so that the interesting ranges are reached.
        return (value & 1) ? value >> 1 : (value >> 1) % 300;
    }
    std::uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::string_view rest() { return std::string_view(reinterpret_cast<const char*>(data), size); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader reader { data, size };
    // An empty input reads as 0, so it tests the empty text.
    switch (reader.byte() % 4) {
    case 0: {
        std::string_view text = reader.rest();
        checkValue(DecimalNumber(text));
        checkValue(DecimalNumber::parse(text, ","));
        // The same bytes as a double: any bit pattern, NaNs and subnormals included.
        double value = 0;
        std::memcpy(&value, text.data(), text.size() < sizeof value ? text.size() : sizeof value);
        checkValue(DecimalNumber(value));
        break;
    }
    case 1: {
        // The fields are filled independently, so the length may disagree with the mantissa bytes.
        // The decoder may throw Foundation::Error or give a value that passes checkValue; another
        // exception type would escape and end the run.
        Foundation::DecimalNumberArchiveFields fields;
        fields.exponent = reader.integer();
        fields.length = reader.integer();
        fields.negative = reader.byte() & 1;
        fields.compact = reader.byte() & 1;
        fields.mantissaByteOrder = reader.integer();
        std::string_view bytes = reader.rest();
        fields.mantissa.assign(bytes.begin(), bytes.end());
        try {
            checkValue(Foundation::decimalNumberFromArchiveFields(fields));
        } catch (const Foundation::Error&) { }
        break;
    }
    case 2: {
        Foundation::DecimalNumberCodableFields fields;
        fields.exponent = reader.integer();
        fields.length = reader.integer();
        fields.isNegative = reader.byte() & 1;
        fields.isCompact = reader.byte() & 1;
        std::size_t count = reader.byte() % 12;
        // The remainder runs from -69999 to 69999, so the list also gets negative entries and
        // entries above 65535.
        for (std::size_t i = 0; i < count; ++i)
            fields.mantissa.push_back(reader.integer() % 70000);
        try {
            checkValue(Foundation::decimalNumberFromCodableFields(fields));
        } catch (const Foundation::Error&) { }
        break;
    }
    default: {
        // One byte holds all the switches: 14 (binary 1110) gives mode 2, no scale and the first
        // handler flag set.
        std::uint8_t switches = reader.byte();
        auto mode = static_cast<Foundation::RoundingMode>(switches & 3);
        short scale = (switches & 4) ? Foundation::DecimalNoScale : static_cast<short>(reader.integer());
        Foundation::DecimalNumberHandler behavior(
            mode, scale, switches & 8, switches & 16, switches & 32, switches & 64);
        std::string_view text = reader.rest();
        // "1.5 2" splits into 1.5 and 2; without a space the second operand is 3.
        std::size_t split = text.find(' ');
        DecimalNumber a(text.substr(0, split));
        DecimalNumber b(split == std::string_view::npos ? std::string_view("3") : text.substr(split + 1));
        // Each operation has its own try, so an exception raised under the chosen handler flags
        // does not skip the operations after it.
        auto run = [&](auto operation) {
            try {
                checkValue(operation());
            } catch (const Foundation::Exception&) { }
        };
        run([&] { return a.adding(b, behavior); });
        run([&] { return a.subtracting(b, behavior); });
        run([&] { return a.multiplying(b, behavior); });
        run([&] { return a.dividing(b, behavior); });
        run([&] { return a.rounding(behavior); });
        run([&] { return a.multiplyingByPowerOf10(static_cast<short>(b.intValue()), behavior); });
        // The cast to unsigned comes before the remainder, so a negative value still gives a power
        // from 0 to 63: -1 becomes 63.
        run([&] { return a.raising(static_cast<unsigned>(b.intValue()) % 64, behavior); });
        (void)a.compare(b);
        checkValue(DecimalNumber(a.doubleValue()));
        break;
    }
    }
    return 0;
}
