/*
 * Makes an empty finder result, to be filled through its setters.
 */
#include "Abacor/Solver/IntermediatesFinderResult.h"

namespace Abacor {

std::shared_ptr<IntermediatesFinderResult> IntermediatesFinderResult::create()
{
    return std::make_shared<IntermediatesFinderResult>(Token {});
}

} // namespace Abacor
