#pragma once

// A state archive whose equation holds whatever items, result and running value it is given, as a
// file or a watch message from outside may: what the engine writes is always one it could have
// built, so tests of what it reads write their own.
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"

#include <memory>
#include <vector>

namespace ShownEquation {

struct StoredEquation final : Foundation::Coding {
    StoredEquation(Abacor::EquationItems items, bool closed, std::shared_ptr<Abacor::Operand> result,
        std::shared_ptr<Abacor::Operand> intermediateResult)
        : items(std::move(items))
        , closed(closed)
        , result(std::move(result))
        , intermediateResult(std::move(intermediateResult))
    { }

    Abacor::EquationItems items;
    bool closed = false;
    std::shared_ptr<Abacor::Operand> result;
    std::shared_ptr<Abacor::Operand> intermediateResult;

    const Foundation::ArchiveClass& classForCoder() const override
    {
        return Abacor::QVCalculatorEquation::archiveClass();
    }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        using Equation = Abacor::QVCalculatorEquation;
        coder.encodeObject(result, Equation::resultKey);
        coder.encodeArrayOfObjects(items, Equation::operationsKey);
        coder.encodeBool(closed, Equation::isClosedKey);
        coder.encodeObject(intermediateResult, Equation::intermediateResultKey);
    }
};

struct StoredState final : Foundation::Coding {
    std::shared_ptr<StoredEquation> equation;
    double lastUpdate = 0; // seconds since the reference date

    const Foundation::ArchiveClass& classForCoder() const override
    {
        return Abacor::QVAbacorState::archiveClass();
    }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeObject(equation, Abacor::ENGINE_STATE_ACTIVE_EQUATION);
        coder.encodeObject(Foundation::ArchiveValue(1), Abacor::ENGINE_STATE_VERSION_NUMBER);
        coder.encodeDate(Foundation::Date(lastUpdate), Abacor::ENGINE_STATE_STATE_LAST_UPDATE);
    }
};

// The archive of a state whose equation is `equation`.
inline Foundation::Data storedStateArchive(StoredEquation equation, double lastUpdate = 0)
{
    auto state = std::make_shared<StoredState>();
    state->equation = std::make_shared<StoredEquation>(std::move(equation));
    state->lastUpdate = lastUpdate;
    return Foundation::KeyedArchiver::archivedData(state);
}

} // namespace ShownEquation
