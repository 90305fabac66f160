#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/WeakHashTable.h"
#include "FractionAbacor/ClearMode/ClearMode.h"
#include "FractionAbacor/ClearMode/ClearModeHelper.h"
#include "FractionAbacor/Controller/FractionEngineControllerEquationViewDelegate.h"
#include "FractionAbacor/Controller/FractionEngineControllerInputDelegate.h"
#include "FractionAbacor/Controller/FractionEngineControllerResultDelegate.h"
#include "FractionAbacor/Controller/FractionEngineControllerState.h"
#include "FractionAbacor/Engine/FractionEngine.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerInput.h"
#include "FractionAbacor/Equation/Fixer/FractionEquationFixer.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidator.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorResult.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "FractionAbacor/Model/FractionOperatorInput.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Abacor {

class FractionEquationComposer;

// The fraction calculator's single entry point for the host: keys of the fraction keypad, the
// equals key with repeat, pastes, the cursor and the saved state. It edits its equation through a
// composer, repairs, validates and solves it on the equals key, keeps the last result so the next
// key can go on from it, and tells three kinds of weakly held listeners what changed: only on a
// change, each notice once, the equation-changed notice last. Listeners are called with no lock
// held, so they may call back into the controller.
//
// Main thread only, like the rest of the fraction calculator; it has no lock of its own. Nothing
// here throws: a key that does not apply is refused (performedAction false), an equation that does
// not validate goes to the result listeners as findings, and failed arithmetic is a not-a-number
// result.
class ABACOR_EXPORT FractionEngineController final {
    struct Token {
        explicit Token() = default;
    };

public:
    using Index = FractionEquationComposerIndex;
    using OptionalIndex = std::optional<FractionEquationComposerIndex>;

    struct PerformResult {
        bool performedAction;
        // None: the end of the equation.
        OptionalIndex newIndex;
        bool operator==(const PerformResult&) const = default;
    };

    // An empty equation, no cursor, no result, clear mode all clear, no part limit.
    static std::shared_ptr<FractionEngineController> create();

    explicit FractionEngineController(Token);
    ~FractionEngineController();
    FractionEngineController(const FractionEngineController&) = delete;
    FractionEngineController& operator=(const FractionEngineController&) = delete;

    // One key of the keypad, at the cursor. After a result (and with no cursor) the key starts a new
    // equation: an operator goes on from the result, the sign key negates it, any other key starts
    // empty. Gives what the composer did.
    PerformResult perform(const FractionEquationComposerInput& input);
    // The equals key: repairs, validates and solves the equation; after a result it applies the last
    // operator and operand again to that result.
    void solveEquation();
    // Replaces the equation and the cursor; the last result is dropped. A null equation is a new,
    // empty one.
    void set(std::shared_ptr<FractionEquation> equation, OptionalIndex index);
    // A number as the operand in question: approximated by a fraction (to 0.000001), reduced and
    // made mixed. False, with nothing changed, for not-a-number, or where no operand can go.
    bool paste(const Foundation::DecimalNumber& number);
    // Replaces the operand at the cursor, or the last operand (appending after an operator). False
    // when the cursor is not on an operand. After a result, the equation starts again empty.
    bool paste(const FractionOperandType& operand);
    // The same as set() at the current cursor.
    void paste(std::shared_ptr<FractionEquation> equation);
    // Whether an operand may be pasted at the position: at the end, or on an operand.
    bool canPerformPaste(OptionalIndex index) const;
    bool canPerformPaste() const { return canPerformPaste(m_index); }

    void addResultDelegate(const std::shared_ptr<FractionEngineControllerResultDelegate>& delegate);
    void removeResultDelegate(const std::shared_ptr<FractionEngineControllerResultDelegate>& delegate);
    void addInputDelegate(const std::shared_ptr<FractionEngineControllerInputDelegate>& delegate);
    void removeInputDelegate(const std::shared_ptr<FractionEngineControllerInputDelegate>& delegate);
    void addEquationViewDelegate(
        const std::shared_ptr<FractionEngineControllerEquationViewDelegate>& delegate);
    void removeEquationViewDelegate(
        const std::shared_ptr<FractionEngineControllerEquationViewDelegate>& delegate);

    // The result of the last successful solve, until the next key input or operand paste.
    const std::optional<FractionEngineResult>& lastResult() const noexcept { return m_lastResult; }
    // Set by the equals key, cleared by the next key input.
    bool isEquationFinished() const noexcept { return m_isEquationFinished; }
    ClearMode clearMode() const noexcept { return m_clearMode; }
    // While the equation is open: the operator at the cursor (the last item without a cursor).
    std::optional<FractionOperatorInput> selectedOperatorInput() const noexcept
    {
        return m_selectedOperatorInput;
    }
    // The validator's findings of the last solve attempt.
    const std::optional<FractionEquationValidatorResult>& lastValidationResult() const noexcept
    {
        return m_lastValidationResult;
    }
    // The cursor while the user edits inside the equation; none: input goes to the end.
    OptionalIndex index() const noexcept { return m_index; }
    // Moves the cursor; the clear mode, the selected operator and the cursor are announced when they
    // change.
    void setIndex(OptionalIndex index);

    // The equation being edited (the framework may replace it; the host only reads it).
    const std::shared_ptr<FractionEquation>& currentEquation() const noexcept;
    std::optional<std::int64_t> operandPartLimit() const noexcept;
    // Tells no listener.
    void setOperandPartLimit(std::optional<std::int64_t> limit);
    // The item at the cursor (the last item without one); none past the ends.
    FractionEquation::Item selectedEquationItem() const;
    bool isInEditMode() const noexcept { return m_index.has_value(); }
    bool isIndexOutOfBounds() const noexcept;

    // A snapshot; reading it changes nothing.
    FractionEngineControllerState state() const;
    // Restores a snapshot. A finished equation is solved again (so the result comes back with its
    // steps and the listeners hear of it); an open one is installed with its result and findings.
    void setState(const FractionEngineControllerState& state);

private:
    void updateClearMode(OptionalIndex index);
    void updateSelectedOperand(OptionalIndex index);
    void delegateIndexChanged(OptionalIndex from, OptionalIndex to);
    void solveEquation(const FractionEngineResult& lastResult);
    void solve(const std::shared_ptr<FractionEquation>& equation);
    void notifyEquationChanged();

    template<class Delegate, class Call> void notify(const WeakHashTable<Delegate>& table, Call call);

    FractionEngine m_engine;
    std::shared_ptr<FractionEquationComposer> m_equationComposer;
    FractionEquationFixer m_equationFixer;
    FractionEquationValidator m_equationValidator;
    ClearModeHelper m_clearModeHelper;
    WeakHashTable<FractionEngineControllerResultDelegate> m_resultDelegates;
    WeakHashTable<FractionEngineControllerInputDelegate> m_inputDelegates;
    WeakHashTable<FractionEngineControllerEquationViewDelegate> m_equationViewDelegates;
    std::optional<FractionEngineResult> m_lastResult;
    bool m_isEquationFinished = false;
    ClearMode m_clearMode = ClearMode::allClear;
    std::optional<FractionOperatorInput> m_selectedOperatorInput;
    std::optional<FractionEquationValidatorResult> m_lastValidationResult;
    OptionalIndex m_index;
};

} // namespace Abacor
