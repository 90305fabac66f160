#include "FractionAbacor/Engine/FractionEngineStepAction.h"

namespace Abacor {

namespace {

template<class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::string FractionEngineStepAction::debugDescription() const
{
    return std::visit(
        Overloaded {
            // The signs have no letters, so upper-casing them leaves them as they are.
            [](const OperatorAction& action) { return std::string(action.operatorInput.rawValue()); },
            [](const Error& action) { return "ERROR " + action.message; },
            [](const RectifyImproperFraction&) { return std::string("RECTIFY IMPROPER FRACTION"); },
        },
        m_case);
}

} // namespace Abacor
