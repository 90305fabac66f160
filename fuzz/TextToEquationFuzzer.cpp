// Fuzzes text to equation with texts of any bytes: the parser must give a result (with or
// without an equation) and leave the engine with a current equation, and the dropped-text reader
// must answer, for every input; never an escaping exception, a crash or a hang. The first byte
// chooses whether the text is complete and which separator the dropped-text reader uses.
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Text/Locale.h"
#include "TextToEquation/Dropped/DroppedStringParser.h"
#include "TextToEquation/Parser/TextToEquationParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Abacor;
    static const bool ready = [] {
        Foundation::Locale::setCurrent(Foundation::Locale("en_US"));
        return true;
    }();
    (void)ready;
    static auto engine = QVAbacor::create();
    static TextToEquationParser parser;
    static DroppedStringParser dropped(".");

    std::uint8_t flags = size > 0 ? data[0] : 0;
    std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    auto result = parser.parse({ text, engine }, { .isFinalInput = (flags & 1) != 0 });
    check(engine->engineState()->currentEquation() != nullptr);
    if (result.equation)
        check(result.equation->items().size() <= 2 * TextToEquationParser::maximumWords + 1);
    check(result.input.string == text);

    dropped.setDecimalSeparator((flags & 2) != 0 ? "," : ".");
    if (auto number = dropped.number(text))
        check(!number->isNaN());
    return 0;
}
