#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"

namespace Abacor {

// An opening or closing parenthesis item: a marker with no members of its own.
class ABACOR_EXPORT Parenthesis : public virtual EquationItem {
public:
    const Parenthesis* parenthesisContract() const final { return this; }

protected:
    // A copy takes its kinds from the item it copies.
    Parenthesis() { noteKind(Kind::parenthesis); }
    Parenthesis(const Parenthesis&) = default;
    Parenthesis& operator=(const Parenthesis&) = default;
};

} // namespace Abacor
