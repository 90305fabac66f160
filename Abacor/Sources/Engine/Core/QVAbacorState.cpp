#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

namespace Abacor {

std::shared_ptr<QVAbacorState> QVAbacorState::create()
{
    return std::make_shared<QVAbacorState>(Token {});
}

} // namespace Abacor
