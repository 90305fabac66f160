#pragma once

// The shape of an equation a user could have typed: what may follow what in an item list. The
// engine refuses an edit that would leave another shape, and a restored or received equation of
// another shape is set aside as a damaged one is.
//
// Read from the start, an operand is awaited first, after a binary operator and after "(": there
// stands a number or a "("; elsewhere (after a number, a ")" and a function of one operand, which
// acts on what stands before it) stands a binary operator, a function of one operand or a ")" that
// closes a "(". An open equation may end where an operand is awaited, and may hold an empty "()"
// (the "=" fills it); a closed one ends with an operand, every "(" closed, and holds no "()".
#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Abacor::EquationShape {

// The deepest nesting of brackets the engine builds, restores or receives (a key that would go
// deeper is refused). Deep enough for any typed equation, shallow enough that a restored one is
// read and solved in well under a second.
constexpr std::int64_t maximumDepth = 16384;

// Where the list leaves the shape: the index of the first item out of place, or the list's size
// when only its end is (a closed equation that ends too early or leaves a "(" open); none when the
// list has the shape. A null item is out of place.
ABACOR_EXPORT std::optional<std::size_t> firstMisplacedItem(
    std::span<const std::shared_ptr<EquationItem>> items, bool closed);

// The item ends an operand: a number, a ")" or a function of one operand (a percentage too);
// false for none.
ABACOR_EXPORT bool endsOperand(const EquationItem* item);

} // namespace Abacor::EquationShape
