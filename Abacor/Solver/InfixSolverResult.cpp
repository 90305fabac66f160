/*
 * Makes an empty result whose lists and pointers the solver fills in afterwards.
 */
#include "Abacor/Solver/InfixSolverResult.h"

namespace Abacor {

std::shared_ptr<InfixSolverResult> InfixSolverResult::create()
{
    return std::make_shared<InfixSolverResult>(Token {});
}

} // namespace Abacor
