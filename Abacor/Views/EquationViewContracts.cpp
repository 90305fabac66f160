/*
 * Tells whether a cell position lies past the equation's own items.
 */
#include "Abacor/Views/EquationViewContracts.h"

namespace Abacor {

bool isIndexOutsideEquation(std::int64_t index, std::int64_t numberOfItems, std::int64_t extraCells)
{
    // With 7 cells, 2 of them extra, positions from 5 up count as outside.
    return extraCells >= 1 && index >= numberOfItems - extraCells;
}

bool EquationViewDataSourceType::isIndexOutsideEquation(std::int64_t index) const
{
    return Abacor::isIndexOutsideEquation(index, numberOfItems(), extraNonEquationCellsAddedAtTheEnd());
}

} // namespace Abacor
