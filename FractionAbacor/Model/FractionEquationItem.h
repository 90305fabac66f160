#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <string>

namespace Abacor {

// One item of a fraction equation: an operand, an operator or an error the host shows. Equations
// hold items as std::shared_ptr<FractionEquationItem>; the kind is found with dynamic casts.
class ABACOR_EXPORT FractionEquationItem {
public:
    virtual ~FractionEquationItem() = default;

    virtual std::string debugEquationValue() const = 0;
    virtual std::string debugDescription() const = 0;
    // The item's own keyed form. None of the items' encodings fail.
    virtual void encode(Foundation::Encoder& encoder) const = 0;

protected:
    FractionEquationItem() = default;
    FractionEquationItem(const FractionEquationItem&) = default;
    FractionEquationItem& operator=(const FractionEquationItem&) = default;
};

} // namespace Abacor
