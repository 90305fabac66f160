#include "FractionAbacor/Engine/FractionEngine.h"

#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionAbacor/Model/FractionOperator.h"

namespace Abacor {

namespace {

constexpr const char* missingOperandMessage = "Missing operand on the left or right";
constexpr const char* tooManyComponentsMessage = "Processed equation has to many components";
constexpr const char* lastComponentMessage = "Last component should be an operand: ";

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
    return FractionOperand::notANumber();
}

} // namespace

FractionEngineResult FractionEngine::solve(const FractionEquation& equation) const
{
    // The engine's own immutable copy: steps share its items, and nobody else can change them.
    Components components = FractionEngineStep::frozenCopies(equation.components());
    Steps steps;
    if (components.empty())
        return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));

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
    // Everything before a replaced operator holds no operator of this level any more, so the scan
    // goes on where the replacement landed: the same steps as a scan from the front each time.
    std::int64_t position = 0;
    while (position < static_cast<std::int64_t>(components.size())) {
        auto* fractionOperator = dynamic_cast<const FractionOperator*>(components[position].get());
        if (!fractionOperator || !belongsTo(fractionOperator->operatorInput(), multiplyDivide)) {
            ++position;
            continue;
        }
        FractionOperatorInput input = fractionOperator->operatorInput();
        auto neighbours = operands(position, components);
        if (!neighbours) {
            steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, components,
                { position - 1, position }, FractionEngineStepAction::error(missingOperandMessage),
                FractionOperand::notANumber(), std::nullopt));
            return;
        }
        FractionOperand raw = perform(input, neighbours->first, neighbours->second);
        auto simplified = FractionSimplifier::reduceToLowestTerm(raw.fractionValue());
        FractionOperand replacement = simplified ? simplified->fractionOperand() : raw;
        steps.push_back(
            FractionEngineStep(FractionEngineStep::Frozen {}, components, { position - 1, position + 1 },
                FractionEngineStepAction::operatorAction(input), std::move(raw), std::move(simplified)));
        replaceComponents(components, position, replacement);
        position -= 1;
    }
}

void FractionEngine::makeResultProperIfNeeded(Components& components, Steps& steps)
{
    if (components.size() != 1)
        return;
    auto* operand = dynamic_cast<const FractionOperandType*>(components.front().get());
    if (!operand)
        return;
    auto rectified = ImproperFractionsRectifier::rectify(*operand);
    if (!rectified)
        return;
    steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, components, { 0, 0 },
        FractionEngineStepAction::rectifyImproperFraction(), *rectified, std::nullopt));
    components = { std::make_shared<const FractionOperand>(std::move(*rectified)) };
}

FractionEngineResult FractionEngine::validate(const Components& components, Steps steps)
{
    auto count = static_cast<std::int64_t>(components.size());
    if (count == 1) {
        if (auto* operand = dynamic_cast<const FractionOperandType*>(components.front().get()))
            return FractionEngineResult(*operand, std::move(steps));
        std::string text = components.front() ? components.front()->debugDescription() : std::string("nil");
        steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, components, { 0, 0 },
            FractionEngineStepAction::error(lastComponentMessage + text), FractionOperand::notANumber(),
            std::nullopt));
    } else {
        steps.push_back(FractionEngineStep(FractionEngineStep::Frozen {}, components, { 0, count - 1 },
            FractionEngineStepAction::error(tooManyComponentsMessage), FractionOperand::notANumber(),
            std::nullopt));
    }
    return FractionEngineResult(FractionOperand::notANumber(), std::move(steps));
}

std::optional<std::pair<FractionOperand, FractionOperand>> FractionEngine::operands(
    std::int64_t aroundIndex, const Components& components)
{
    auto count = static_cast<std::int64_t>(components.size());
    if (aroundIndex - 1 < 0 || aroundIndex + 1 >= count)
        return std::nullopt;
    auto* left = dynamic_cast<const FractionOperandType*>(components[aroundIndex - 1].get());
    auto* right = dynamic_cast<const FractionOperandType*>(components[aroundIndex + 1].get());
    if (!left || !right)
        return std::nullopt;
    return std::pair(left->unmutable(), right->unmutable());
}

void FractionEngine::replaceComponents(
    Components& components, std::int64_t around, const FractionOperand& operand)
{
    auto first = components.begin() + (around - 1);
    *first = std::make_shared<const FractionOperand>(operand);
    components.erase(first + 1, first + 3);
}

} // namespace Abacor
