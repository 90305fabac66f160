#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/RegularExpression.h"
#include "TextToEquation/Tokens/EquationToken.h"

#include <memory>
#include <vector>

namespace Abacor {

// The ordered table of operator words and symbols, and of the numeral pattern, that the tokenizer
// tries on each word. Every pattern is case-insensitive.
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
};

} // namespace Abacor
