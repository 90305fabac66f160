#include "Abacor/Views/EquationViewContracts.h"

namespace Abacor {

bool EquationViewDataSourceType::isIndexOutsideEquation(std::int64_t index) const
{
    std::int64_t extra = extraNonEquationCellsAddedAtTheEnd();
    return extra >= 1 && index >= numberOfItems() - extra;
}

} // namespace Abacor
