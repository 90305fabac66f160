#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <memory>

namespace Abacor {

class AbacorIndex;
class QVAbacor;
class QVCalculatorEquation;

// What the engine tells its host. Every callback is optional: a delegate implements one by
// overriding it and answering true; the base answers false, and the engine then treats the
// callback as not implemented (where that matters, as for the edit arrows, it does the work
// itself). Each callback receives the engine first. Main thread.
class ABACOR_EXPORT QVAbacorDelegate {
public:
    virtual ~QVAbacorDelegate() = default;

    // At the start of every key press.
    virtual bool abacorReleasePressedOperatorButtons(QVAbacor&) { return false; }
    // The AC key, before the equation is reset.
    virtual bool abacorAllClearExecuted(QVAbacor&) { return false; }
    // The 2nd key toggled the second-function mode to `enabled`.
    virtual bool abacorMode2ndIsEnabled(QVAbacor&, bool) { return false; }
    // The Rad (false) or Deg (true) key, with the mode read back from the state.
    virtual bool abacorDegModeIsEnabled(QVAbacor&, bool) { return false; }
    // A binary operator was appended (also sent by the clear and backspace keys).
    virtual bool abacorBinaryOperatorSelected(QVAbacor&, QVCalculatorOperatorType) { return false; }
    // A digit key 0-9 was handled.
    virtual bool abacorNumericDigitPressed(QVAbacor&, QVCalculatorOperatorType) { return false; }
    // The C key turned a number into 0.
    virtual bool abacorClearExecuted(QVAbacor&) { return false; }
    // "=" closed the equation (abacor:equationisFinished:).
    virtual bool abacorEquationisFinished(QVAbacor&, QVCalculatorEquation&) { return false; }
    // The value to show; isResult tells a result (or a value after an operator) from a number being
    // typed.
    virtual bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>&, bool)
    {
        return false;
    }
    // After every key: the equation to show.
    virtual bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation&) { return false; }
    // After M+ and M-, and after every key while the memory holds a value.
    virtual bool abacorMemoryHasValue(QVAbacor&) { return false; }
    // After MC.
    virtual bool abacorMemoryClearExecuted(QVAbacor&) { return false; }

    // Edit mode.

    // First thing of "=" in edit mode.
    virtual bool abacorDidPressResultInEditMode(QVAbacor&) { return false; }
    // The edit arrows. A delegate that implements them moves the cursor itself: the engine then
    // does nothing else for these keys.
    virtual bool abacorDidPressEditModeLeftArrow(QVAbacor&) { return false; }
    virtual bool abacorDidPressEditModeRightArrow(QVAbacor&) { return false; }
    // The cursor changed.
    virtual bool abacorDidChangeEditingIndex(QVAbacor&, const AbacorIndex&) { return false; }
    // The cursor moved to another item.
    virtual bool abacorMovedCursorToOtherOperator(QVAbacor&) { return false; }
    // After a backspace in edit mode.
    virtual bool abacorPressedBackspaceInEditMode(QVAbacor&) { return false; }
    // A digit changed the number at the cursor: the number before (a copy) and after.
    virtual bool abacorChangedNumberInputInEditMode(
        QVAbacor&, const std::shared_ptr<Operand>&, const std::shared_ptr<Operand>&)
    {
        return false;
    }
    // The selected operator was replaced: the old item and the new one.
    virtual bool abacorChangedOperatorInEditMode(
        QVAbacor&, const std::shared_ptr<EquationItem>&, const std::shared_ptr<EquationItem>&)
    {
        return false;
    }
};

} // namespace Abacor
