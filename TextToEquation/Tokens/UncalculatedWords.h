#pragma once

#include "Abacor/AbacorExport.h"

#include <span>
#include <string_view>

namespace Abacor::UncalculatedWords {

// The words of arithmetic the reader does not calculate: powers and roots other than the square,
// fractions and multiples said in words, functions, constants, and the signs of some of them.
// Dropped as filler, they would leave an answer to another question ("cube root of 27" as the
// square root, "one half" as 1), so a text holding one is refused with the word named. Lower
// case; "divided into" is the one phrase of two words. Neither function fails.
ABACOR_EXPORT std::span<const std::string_view> all();

// How many words, from `word` on (`next` is the word after it, empty at the end), make a listed
// word or phrase: 0, 1 or 2. Compared without case.
ABACOR_EXPORT std::size_t match(std::string_view word, std::string_view next);

} // namespace Abacor::UncalculatedWords
