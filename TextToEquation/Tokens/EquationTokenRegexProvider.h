#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Text/RegularExpression.h"
#include "TextToEquation/Tokens/EquationToken.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Abacor {

// The ordered table of operator words and symbols, and of the numeral pattern, that the tokenizer
// tries on each word. Every pattern is case-insensitive. Nothing here throws.
class ABACOR_EXPORT EquationTokenRegexProvider {
public:
    struct Item {
        std::shared_ptr<const Foundation::RegularExpression> regex;
        EquationToken::Item token;
    };

    EquationTokenRegexProvider() = default;

    // The patterns in table order (the operators, the numeral, square, root, then "(" and ")");
    // one that does not compile is left out.
    std::vector<Item> allItems() const;

    // The same table told without compiling it: ICU's first pattern costs milliseconds, more than
    // a whole sentence. `itemCount()` entries, in the order of `allItems()`. An index must be below
    // itemCount() (here and in matchesFolded): it is not checked.
    static std::size_t itemCount();
    static EquationToken::Item token(std::size_t index);
    // The word as the case-insensitive patterns see it (its ASCII letters in lower case), when that
    // is all case folding does to it; none for a word with white space or another character that
    // case folding changes, which is for the compiled patterns.
    static std::optional<std::string> foldedForMatching(std::string_view word);
    // Whether the pattern at `index` matches a word so folded, anchored at its start, as the
    // compiled pattern matches the word.
    static bool matchesFolded(std::size_t index, std::string_view folded);
};

} // namespace Abacor
