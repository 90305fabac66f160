#pragma once

#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "tests/Abacor/EquationIntegrity.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace TextToEquationTesting {

// What the host made of one text: what it showed and said, and the value it calculated.
struct HostAnswer {
    std::string out;
    std::string err;
    bool nothingToCalculate = false;
    bool stopped = false;
    // The engine's result after the text's "=", when it was calculated.
    std::optional<Foundation::DecimalNumber> value;

    // Whether the error output names `word` in quotes the way a refusal names it (followed by
    // a space, where the quoted text itself ends the line).
    bool names(const std::string& word) const { return err.find("\"" + word + "\" ") != std::string::npos; }
};

// One text through the host's text path ("text: ..." of --keys), in a new session over a new
// engine whose equation is checked after every key. Needs EngineTesting::EngineEnvironment.
inline HostAnswer answerThroughHost(const std::string& text)
{
    auto checker = std::make_shared<EngineTesting::IntegrityCheckingSynchronizer>();
    auto engine = Abacor::QVAbacor::create(checker);
    std::ostringstream out;
    std::ostringstream err;
    HostAnswer answer;
    {
        CalculatorHost::StandardSession session(engine, std::nullopt, out, err);
        session.setRunsOneLine(true);
        session.performText(text);
        answer.nothingToCalculate = session.heldNothingToCalculate();
        answer.stopped = session.stoppedAtError();
    }
    answer.out = out.str();
    answer.err = err.str();
    if (!answer.nothingToCalculate && !answer.stopped) {
        if (auto result = engine->result())
            answer.value = result->number();
    }
    return answer;
}

} // namespace TextToEquationTesting
