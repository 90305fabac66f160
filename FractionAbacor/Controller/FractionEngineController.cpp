/*
 * Turns keypad keys, the equals key and pastes into edits of one equation held by the composer,
 * and tells listeners what came of them. An equals key runs the equation through the fixer, the
 * validator and the engine, in that order, and the stored result then decides what the next key or
 * equals does. The cursor, the finished flag and the equation together determine the clear mode
 * and the selected operator, so both are worked out again after each of these changes. State is
 * stored before the matching notice goes out, since a listener may call back in.
 */
#include "FractionAbacor/Controller/FractionEngineController.h"

#include "FractionAbacor/Engine/DecimalToFraction/DecimalToFractionHelper.h"
#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposer.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <variant>

namespace Abacor {

namespace {

bool sameIndex(const std::optional<FractionEquationComposerIndex>& a,
    const std::optional<FractionEquationComposerIndex>& b)
{
    return a == b;
}

// A null item, as the composer gives for a cursor past the ends, counts as no operand, which is
// how such a cursor gets refused for pasting.
bool isOperand(const FractionEquation::Item& item)
{
    return dynamic_cast<const FractionOperandType*>(item.get()) != nullptr;
}

// The precision a pasted decimal is approximated to: the decimal made from the double 1e-6.
const Foundation::DecimalNumber& pastePrecision()
{
    static const Foundation::DecimalNumber precision(1e-6);
    return precision;
}

} // namespace

std::shared_ptr<FractionEngineController> FractionEngineController::create()
{
    return std::make_shared<FractionEngineController>(Token {});
}

// Public so that make_shared can reach it, while the private Token type keeps outside callers on
// create().
FractionEngineController::FractionEngineController(Token)
    : m_equationComposer(FractionEquationComposer::create(FractionEquation::create()))
{ }

FractionEngineController::~FractionEngineController() = default;

// Every notice: a snapshot of the live listeners taken under the table's lock, then the calls with
// the lock released, in the order of registration.
template<class Delegate, class Call>
void FractionEngineController::notify(const WeakHashTable<Delegate>& table, Call call)
{
    // The shared pointer keeps the listener alive for the length of its call, even if its last
    // other owner lets go of it meanwhile.
    for (const std::shared_ptr<Delegate>& delegate : table)
        call(*delegate);
}

void FractionEngineController::notifyEquationChanged()
{
    notify(m_equationViewDelegates, [this](FractionEngineControllerEquationViewDelegate& delegate) {
        delegate.fractionEngineControllerDidChangeEquation(*this);
    });
}

// Perform

FractionEngineController::PerformResult FractionEngineController::perform(
    const FractionEquationComposerInput& input)
{
    // Cleared before any update below, because a finished equation forces all clear and no
    // selected operator whatever the items are.
    m_isEquationFinished = false;
    bool replacedEquation = false;
    // A solve leaves no cursor, so a cursor here was set since, and the old equation is then
    // edited in place. Without one, after 1/2 + 1/4 gave 3/4, a plus key starts from an equation
    // holding just 3/4, while a digit starts from an empty one.
    if (!m_index && m_lastResult) {
        auto equation = FractionEquation::create();
        bool goesOnFromResult = std::holds_alternative<FractionEquationComposerInput::Operator>(input.value())
            || std::holds_alternative<FractionEquationComposerInput::OperandPlusMinus>(input.value());
        if (goesOnFromResult)
            equation->mutableComponents().push_back(
                std::make_shared<FractionOperand>(m_lastResult->result()));
        m_equationComposer->setEquation(std::move(equation));
        replacedEquation = true;
    }
    // Dropped only after the new equation has taken its value. If it stayed, the next equals would
    // repeat the old operation instead of solving what was typed.
    m_lastResult.reset();

    auto [performedAction, newIndex] = m_equationComposer->perform(input, m_index);

    // The cursor can stay put while the item under it changes, so the two derived values are
    // refreshed here too. In the other case setIndex() refreshes them itself and also announces
    // the move.
    if (sameIndex(newIndex, m_index)) {
        updateClearMode(m_index);
        updateSelectedOperand(m_index);
    } else {
        setIndex(newIndex);
    }
    // A refused key after a result has still replaced the equation: the view must not go on
    // showing the old one.
    if (performedAction || replacedEquation)
        notifyEquationChanged();
    return { performedAction, newIndex };
}

// Equals

void FractionEngineController::solveEquation()
{
    // Set before solving, so that the cursor change inside solve() already sees a finished
    // equation and the clear mode goes straight to all clear.
    m_isEquationFinished = true;
    if (m_lastResult)
        solveEquation(*m_lastResult);
    else
        solve(m_equationComposer->equation());
    updateSelectedOperand(m_index);
    updateClearMode(m_index);
}

// The argument refers to m_lastResult itself, so its value is read into the new operand before
// solve() overwrites it.
void FractionEngineController::solveEquation(const FractionEngineResult& lastResult)
{
    const auto& components = m_equationComposer->equation()->components();
    // With fewer than three items there is no operator and operand to repeat, and the result
    // stands. Otherwise 1/2 + 1/4, solved to 3/4, becomes 3/4 + 1/4 and gives 1, and a further
    // equals works on 1 + 1/4.
    if (components.size() < 3)
        return;
    // The result, then the last operator and operand again; no equation-changed notice for this.
    auto equation = FractionEquation::create({ std::make_shared<FractionOperand>(lastResult.result()),
        components[components.size() - 2], components.back() });
    m_equationComposer->setEquation(equation);
    solve(equation);
}

void FractionEngineController::solve(const std::shared_ptr<FractionEquation>& equation)
{
    if (equation->isEmpty())
        return;
    // The repair is made in the equation itself, so the validator and the engine both see the
    // repaired items.
    m_equationFixer.fix(*equation);
    FractionEquationValidatorResult validation = m_equationValidator.validate(*equation);
    // Kept for a valid equation as well, and before any notice, so that a listener asking for the
    // last findings gets those of this attempt. Errors end the solve with the last result and the
    // cursor as they were.
    m_lastValidationResult = validation;
    if (validation.hasErrors()) {
        notify(m_resultDelegates, [this, &validation](FractionEngineControllerResultDelegate& delegate) {
            delegate.fractionEngineControllerDidFailValidationWith(*this, validation);
        });
        return;
    }
    FractionEngineResult result = m_engine.solve(*equation);
    // Stored before the notices so that listeners can read it back. They are handed the local
    // copy, which stays valid even if one of them sends a key that resets the member.
    m_lastResult = result;
    setIndex(std::nullopt);
    notify(m_resultDelegates, [this, &result](FractionEngineControllerResultDelegate& delegate) {
        delegate.fractionEngineControllerDidSolveWith(*this, result);
    });
}

// Replacing the equation

void FractionEngineController::set(std::shared_ptr<FractionEquation> equation, OptionalIndex index)
{
    m_equationComposer->setEquation(std::move(equation));
    // The next equals key works on the new equation, not on an old result.
    m_lastResult.reset();
    // The new equation is already in place, so the clear mode and selected operator are read from
    // its items.
    setIndex(index);
    updateClearMode(m_index);
    updateSelectedOperand(m_index);
    notifyEquationChanged();
}

void FractionEngineController::paste(std::shared_ptr<FractionEquation> equation)
{
    set(std::move(equation), m_index);
}

bool FractionEngineController::paste(const Foundation::DecimalNumber& number)
{
    // For example, 2.5 is approximated as a fraction, reduced to 5/2 and then made the mixed
    // number 2 1/2. Where the simplifier gives nothing, the approximation is used as it is.
    Fraction approximation = DecimalToFractionHelper::approximation(number, pastePrecision());
    auto reduced = FractionSimplifier::reduceToLowestTerm(approximation);
    FractionOperand operand(reduced ? reduced->result() : approximation);
    // A number that cannot be read as a fraction is refused rather than pasted as an error value.
    if (operand.isNotANumber())
        return false;
    if (auto rectified = ImproperFractionsRectifier::rectify(operand))
        operand = *rectified;
    // Rectifying may have replaced the operand checked above, so the new value is checked as well.
    if (operand.isNotANumber())
        return false;
    return paste(operand);
}

bool FractionEngineController::paste(const FractionOperandType& operand)
{
    bool replacedEquation = false;
    // Unlike a key, a paste drops the solved equation even when there is a cursor. The fresh
    // equation has no operand for that cursor to be on, so the paste is then refused further down.
    if (m_lastResult) {
        m_lastResult.reset();
        m_equationComposer->setEquation(FractionEquation::create());
        replacedEquation = true;
    }

    // Without a cursor the paste counts as done; with one, the composer's answer decides.
    bool outcome = true;
    if (!m_index) {
        m_equationComposer->paste(operand);
    } else if (!isOperand(m_equationComposer->item(m_index))) {
        if (replacedEquation) {
            // The old equation is gone even though nothing was pasted: say so.
            updateClearMode(m_index);
            updateSelectedOperand(m_index);
            notifyEquationChanged();
        }
        return false;
    } else {
        outcome = m_equationComposer->paste(operand, *m_index);
    }

    updateClearMode(m_index);
    updateSelectedOperand(m_index);
    notifyEquationChanged();
    return outcome;
}

bool FractionEngineController::canPerformPaste(OptionalIndex index) const
{
    if (!index)
        return true;
    return isOperand(m_equationComposer->item(index));
}

// Listeners

void FractionEngineController::addResultDelegate(
    const std::shared_ptr<FractionEngineControllerResultDelegate>& delegate)
{
    m_resultDelegates.add(delegate);
}

void FractionEngineController::removeResultDelegate(
    const std::shared_ptr<FractionEngineControllerResultDelegate>& delegate)
{
    m_resultDelegates.remove(delegate);
}

void FractionEngineController::addInputDelegate(
    const std::shared_ptr<FractionEngineControllerInputDelegate>& delegate)
{
    m_inputDelegates.add(delegate);
}

void FractionEngineController::removeInputDelegate(
    const std::shared_ptr<FractionEngineControllerInputDelegate>& delegate)
{
    m_inputDelegates.remove(delegate);
}

void FractionEngineController::addEquationViewDelegate(
    const std::shared_ptr<FractionEngineControllerEquationViewDelegate>& delegate)
{
    m_equationViewDelegates.add(delegate);
}

void FractionEngineController::removeEquationViewDelegate(
    const std::shared_ptr<FractionEngineControllerEquationViewDelegate>& delegate)
{
    m_equationViewDelegates.remove(delegate);
}

// The cursor, the clear mode and the selected operator

void FractionEngineController::setIndex(OptionalIndex index)
{
    // The old position is kept for the notice, which goes out last, after the clear mode and
    // selected operator have caught up with the new position.
    OptionalIndex old = m_index;
    m_index = index;
    updateClearMode(m_index);
    updateSelectedOperand(m_index);
    delegateIndexChanged(old, m_index);
}

void FractionEngineController::delegateIndexChanged(OptionalIndex from, OptionalIndex to)
{
    if (sameIndex(from, to))
        return;
    notify(m_equationViewDelegates, [this, from, to](FractionEngineControllerEquationViewDelegate& delegate) {
        delegate.fractionEngineControllerDidChangeIndex(*this, from, to);
    });
}

void FractionEngineController::updateClearMode(OptionalIndex index)
{
    ClearMode mode = m_isEquationFinished
        ? ClearMode::allClear
        : m_clearModeHelper.clearMode(*m_equationComposer->equation(), index);
    if (mode == m_clearMode)
        return;
    // The new mode is stored before the notice, so a listener that calls back in sees it and does
    // not set off the same notice again.
    ClearMode old = m_clearMode;
    m_clearMode = mode;
    notify(m_inputDelegates, [this, old, mode](FractionEngineControllerInputDelegate& delegate) {
        delegate.fractionEngineControllerDidChangeClearMode(*this, old, mode);
    });
}

void FractionEngineController::updateSelectedOperand(OptionalIndex index)
{
    std::optional<FractionOperatorInput> selected;
    if (!m_isEquationFinished) {
        // Without a cursor the composer gives the last item. An operand or no item leaves the
        // selection empty, as a finished equation does.
        if (auto* item = dynamic_cast<const FractionOperator*>(m_equationComposer->item(index).get()))
            selected = item->operatorInput();
    }
    // Two empty values compare equal, so moving from one operand to another tells nobody.
    if (selected == m_selectedOperatorInput)
        return;
    auto old = m_selectedOperatorInput;
    m_selectedOperatorInput = selected;
    notify(m_inputDelegates, [this, old, selected](FractionEngineControllerInputDelegate& delegate) {
        delegate.fractionEngineControllerDidChangeSelectedOperator(*this, old, selected);
    });
}

// Properties

const std::shared_ptr<FractionEquation>& FractionEngineController::currentEquation() const noexcept
{
    return m_equationComposer->equation();
}

std::optional<std::int64_t> FractionEngineController::operandPartLimit() const noexcept
{
    return m_equationComposer->operandPartLimit();
}

void FractionEngineController::setOperandPartLimit(std::optional<std::int64_t> limit)
{
    m_equationComposer->setOperandPartLimit(limit);
}

FractionEquation::Item FractionEngineController::selectedEquationItem() const
{
    return m_equationComposer->item(m_index);
}

bool FractionEngineController::isIndexOutOfBounds() const noexcept
{
    // The position one past the last item already counts as out of bounds: with three items, 2 is
    // inside and 3 is not. No cursor is never out of bounds.
    return m_index
        && m_index->itemIndex() >= static_cast<std::int64_t>(currentEquation()->components().size());
}

// Saved state

FractionEngineControllerState FractionEngineController::state() const
{
    return FractionEngineControllerState(m_lastResult, m_isEquationFinished, m_clearMode, operandPartLimit(),
        m_lastValidationResult, m_index, currentEquation());
}

void FractionEngineController::setState(const FractionEngineControllerState& state)
{
    // Stored without a notice; the updates below announce the clear mode only where it comes out
    // different from this one.
    m_clearMode = state.clearMode();
    m_equationComposer->setOperandPartLimit(state.operandPartLimit());
    // The cursor moves against the equation still in place, as the host last saw it.
    setIndex(state.index());
    m_equationComposer->setEquation(state.currentEquation());

    if (state.isEquationFinished()) {
        // The old result must go first, or solveEquation() would repeat the last operation: a
        // saved 3/4 + 1/4 would be solved as a further step from that result. The finished flag is
        // set again by the solve.
        m_lastResult.reset();
        m_isEquationFinished = false;
        m_lastValidationResult.reset();
        solveEquation();
        updateClearMode(m_index);
        updateSelectedOperand(m_index);
        return;
    }
    // Put back as saved rather than solved again, so the result listeners hear nothing of it.
    m_lastResult = state.lastResult();
    m_lastValidationResult = state.lastValidationResult();
    // Cleared ahead of the two updates, so that they read the restored items instead of treating
    // the equation as finished.
    m_isEquationFinished = false;
    updateClearMode(m_index);
    updateSelectedOperand(m_index);
    notifyEquationChanged();
}

} // namespace Abacor
