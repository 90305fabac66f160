#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Views/EquationViewContracts.h"

#include <functional>
#include <memory>

namespace Abacor {

// The framework's data source over one equation: a cell per item and, once the equation is closed,
// two more, the "=" sign and the result. It only reads the equation.
class ABACOR_EXPORT EquationViewDataSource : public EquationViewDataSourceType {
public:
    static std::shared_ptr<EquationViewDataSource> create();

    // 2 for a closed equation, else 0 (also without an equation).
    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override;
    virtual std::shared_ptr<QVCalculatorEquation> equation() const { return m_equation; }
    virtual void setEquation(std::shared_ptr<QVCalculatorEquation> equation)
    {
        m_equation = std::move(equation);
    }
    virtual void modifyEquation(const std::function<void(std::shared_ptr<QVCalculatorEquation>&)>& change)
    {
        change(m_equation);
    }
    // The equation's closed flag; false without one.
    bool equationFinished() const override;
    // 0 without an equation, else its items and the extra cells.
    std::int64_t numberOfItems() const override;
    // The item of a cell: the equation's item; for a closed equation the "=" item at the item count
    // and the result after it (a zero number when there is none, and at any later position). Stops
    // with "No equation available at index." without an equation, and with a position text for a
    // position outside the items of an open equation (or below 0).
    virtual std::shared_ptr<EquationItem> equationItem(std::int64_t index) const;
    // A cell of the item's type from the view, given the item.
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index, EquationViewType& view) override;

protected:
    EquationViewDataSource() = default;

private:
    std::shared_ptr<QVCalculatorEquation> m_equation;
};

} // namespace Abacor
