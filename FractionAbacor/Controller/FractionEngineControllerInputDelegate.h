#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/ClearMode/ClearMode.h"
#include "FractionAbacor/Model/FractionOperatorInput.h"

#include <optional>

namespace Abacor {

class FractionEngineController;

// Told when what the keypad shows changes: the meaning of the clear key and the selected operator.
// Held weakly by the controller.
class ABACOR_EXPORT FractionEngineControllerInputDelegate {
public:
    virtual ~FractionEngineControllerInputDelegate() = default;

    virtual void fractionEngineControllerDidChangeClearMode(
        FractionEngineController& controller, ClearMode from, ClearMode to)
        = 0;
    virtual void fractionEngineControllerDidChangeSelectedOperator(FractionEngineController& controller,
        std::optional<FractionOperatorInput> from, std::optional<FractionOperatorInput> to)
        = 0;
};

} // namespace Abacor
