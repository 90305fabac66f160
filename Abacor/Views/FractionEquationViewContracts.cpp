/*
 * Decides which cell kinds can be selected and passes a data source's counts to the shared check
 * for extra cells.
 */
#include "Abacor/Views/FractionEquationViewContracts.h"

namespace Abacor {

bool FractionEquationCellKind::isSelectable() const noexcept
{
    return !is<ResultSymbolCase>() && !is<ResultValueCase>() && !is<ResultErrorCase>();
}

bool FractionEquationViewDataSourceType::isIndexOutsideEquation(std::int64_t index) const
{
    return Abacor::isIndexOutsideEquation(index, numberOfItems(), extraNonEquationCellsAddedAtTheEnd());
}

} // namespace Abacor
