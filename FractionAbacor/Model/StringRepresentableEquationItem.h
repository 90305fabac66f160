#pragma once

#include "Abacor/AbacorExport.h"

#include <string>

namespace Abacor {

// An item that has a piece of an equation's plain text (operands and operators; error items have
// none). Cannot fail.
class ABACOR_EXPORT StringRepresentableEquationItem {
public:
    virtual ~StringRepresentableEquationItem() = default;

    virtual std::string stringRepresentation() const = 0;

protected:
    StringRepresentableEquationItem() = default;
    StringRepresentableEquationItem(const StringRepresentableEquationItem&) = default;
    StringRepresentableEquationItem& operator=(const StringRepresentableEquationItem&) = default;
};

} // namespace Abacor
