/*
 * Reduces a list of operands and operators to one operand, in stages that each take the list the
 * previous one left. Multiplication and division run first, then addition and subtraction, then a
 * lone improper fraction is made mixed, and a last check decides whether what remains is a result.
 * The list is passed by reference and replaced by each stage that changes it, while the steps keep
 * sharing the older lists. A stage that meets a problem adds an error step, and solve looks at the
 * last step after each stage to decide whether to go on.
 */
#include "FractionAbacor/Engine/FractionEngine.h"

#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionAbacor/Model/FractionOperator.h"

namespace Abacor {

namespace {

constexpr const char* missingOperandMessage = "Missing operand on the left or right";
constexpr const char* tooManyComponentsMessage = "Processed equation has to many components";
constexpr const char* lastComponentMessage = "Last component should be an operand: ";

// Looking at the last step is enough, because a stage stops as soon as it adds an error.
bool endsWithError(const std::vector<FractionEngineStep>& steps)
{
    return !steps.empty() && steps.back().isError();
}

bool belongsTo(FractionOperatorInput input, bool multiplyDivide)
{
    bool isMultiplyDivide
        = input == FractionOperatorInput::multiply || input == FractionOperatorInput::divide;
    return isMultiplyDivide == multiplyDivide;
}

// The order of the operands matters for subtraction and division: the left one is the receiver.
FractionOperand perform(
    FractionOperatorInput input, const FractionOperand& left, const FractionOperand& right)
{
    switch (input.case_()) {
    case FractionOperatorInput::Case::add:
        return left.adding(right);
    case FractionOperatorInput::Case::subtract:
        return left.subtracting(right);
    case FractionOperatorInput::Case::multiply:
        return left.multiplying(right);
    case FractionOperatorInput::Case::divide:
        return left.dividing(right);
    }
    // Reached only if the input is none of the four cases above.
    return FractionOperand::notANumber();
}

} // namespace

FractionEngineResult FractionEngine::solve(const FractionEquation& equation) const
{
    // The engine's own immutable copy: steps share its items, and nobody else can change them.
    Components components
        = std::make_shared<const Items>(FractionEngineStep::frozenCopies(equation.components()));
    Steps steps;
    if (components->empty())
        return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));

    // Running this stage first gives the precedence: 1 + 2 x 3 becomes the list 1 + 6 here, and 7
    // in the next stage.
    solveMultiplyDivide(components, steps);
    if (endsWithError(steps))
        return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));
    solveAddSubtract(components, steps);
    if (endsWithError(steps))
        return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));
    makeResultProperIfNeeded(components, steps);
    if (endsWithError(steps))
        return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));
    return validate(components, std::move(steps));
}

void FractionEngine::solveMultiplyDivide(Components& components, Steps& steps)
{
    solve(Level::multiplyDivide, components, steps);
}

void FractionEngine::solveAddSubtract(Components& components, Steps& steps)
{
    solve(Level::addSubtract, components, steps);
}

void FractionEngine::solve(Level level, Components& components, Steps& steps)
{
    bool multiplyDivide = level == Level::multiplyDivide;
    // Keeps hold of the input list, which the walk and the steps still read after components is
    // pointed at the new one.
    const Components source = components;
    // The stage's output so far: what lies before the walk's position, replacements included.
    // Steps point into it only below its last item, the one an operation may still replace.
    auto laid = std::make_shared<Items>();
    laid->reserve(source->size());
    for (std::size_t index = 0; index < source->size(); ++index) {
        const auto& item = (*source)[index];
        // The cast gives null for an operand and also for a null item, so both are laid down
        // unchanged.
        auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get());
        if (!fractionOperator || !belongsTo(fractionOperator->operatorInput(), multiplyDivide)) {
            laid->push_back(item);
            continue;
        }
        FractionOperatorInput input = fractionOperator->operatorInput();
        // Positions count in the list as it stands at this moment, not in source. In 2 x 3 x 4 the
        // second operator has index 3 in source, but laid holds only 6 by then, so position is 1
        // and the range 0...2.
        auto position = static_cast<std::int64_t>(laid->size());
        // The left operand comes from laid, not from source, so it is the result of the previous
        // operation when there was one.
        auto* left = laid->empty() ? nullptr : dynamic_cast<const FractionOperandType*>(laid->back().get());
        auto* right = index + 1 < source->size()
            ? dynamic_cast<const FractionOperandType*>((*source)[index + 1].get())
            : nullptr;
        if (!left || !right) {
            // The error step covers the place before the operator and the operator itself. It
            // counts only the items laid so far, so the insert below, which appends after them,
            // does not change what it shows.
            steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {},
                Layout { laid, laid->size(), nullptr, source, index }, { position - 1, position },
                FractionEngineStepAction::error(missingOperandMessage), FractionOperand::notANumber(),
                std::nullopt));
            // The stage ends with the list as it stood.
            laid->insert(laid->end(), source->begin() + static_cast<std::ptrdiff_t>(index), source->end());
            components = std::move(laid);
            return;
        }
        // The step records the raw value and its reduction, while the list goes on with the
        // reduced value, or with the raw one when there is no reduction. The replacement is made
        // before raw and simplified are moved into the step.
        FractionOperand raw = perform(input, left->unmutable(), right->unmutable());
        auto simplified = FractionSimplifier::reduceToLowestTerm(raw.fractionValue());
        FractionOperand replacement = simplified ? simplified->fractionOperand() : raw;
        steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {},
            Layout { laid, laid->size() - 1, laid->back(), source, index }, { position - 1, position + 1 },
            FractionEngineStepAction::operatorAction(input), std::move(raw), std::move(simplified)));
        // Puts a new pointer in the slot and leaves the old operand alone; the step just made
        // holds that operand as its current item.
        laid->back() = std::make_shared<const FractionOperand>(std::move(replacement));
        ++index; // the right operand is taken
    }
    components = std::move(laid);
}

void FractionEngine::makeResultProperIfNeeded(Components& components, Steps& steps)
{
    // A list of several items is left for validate to report.
    if (components->size() != 1)
        return;
    auto* operand = dynamic_cast<const FractionOperandType*>(components->front().get());
    if (!operand)
        return;
    auto rectified = ImproperFractionsRectifier::rectify(*operand);
    if (!rectified)
        return;
    // The step takes a copy of the mixed number and the list as it was, so it must be made before
    // the value is moved out and components is replaced.
    steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, Layout::whole(components), { 0, 0 },
        FractionEngineStepAction::rectifyImproperFraction(), *rectified, std::nullopt));
    components = std::make_shared<const Items>(
        Items { std::make_shared<const FractionOperand>(std::move(*rectified)) });
}

// Success needs exactly one item, and that item an operand. Two operands with no operator between
// them pass through both stages untouched and end here as an error with the range 0...1.
FractionEngineResult FractionEngine::validate(const Components& components, Steps steps)
{
    auto count = static_cast<std::int64_t>(components->size());
    if (count == 1) {
        const auto& only = components->front();
        if (auto* operand = dynamic_cast<const FractionOperandType*>(only.get()))
            return FractionEngineResult(*operand, std::move(steps));
        // The item is null or not an operand here, so its text goes into the message to tell which
        // one was left.
        std::string text = only ? only->debugDescription() : std::string("nil");
        steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, Layout::whole(components), { 0, 0 },
            FractionEngineStepAction::error(lastComponentMessage + text), FractionOperand::notANumber(),
            std::nullopt));
    } else {
        steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, Layout::whole(components),
            { 0, count - 1 }, FractionEngineStepAction::error(tooManyComponentsMessage),
            FractionOperand::notANumber(), std::nullopt));
    }
    return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));
}

} // namespace Abacor
