#pragma once

#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include <memory>

namespace Abacor {

// Turns an item list from infix into postfix order by precedence (shunting-yard). Holds nothing.
class InfixToPostfixConverter {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<InfixToPostfixConverter> create();
    explicit InfixToPostfixConverter(Token) { }

    // Numbers go straight to the output; operators wait on a stack. Before an operator is pushed,
    // the stack gives up its top while both are unary-level operators (so [3 x^2 x!] is (3^2)!), or
    // while the new one is binary and the top binds at least as strongly (so binary operators of
    // one level group from the left: 2 ^ 3 ^ 2 is 64). A closing parenthesis gives up everything
    // back to its opening one. Parentheses never reach the output.
    EquationItems convert(const EquationItems& operators) const;

    // The conversion item by item, for a caller that evaluates the output as it comes: `step`
    // appends what the item releases to `output`, `finish` what the stack still holds.
    struct Conversion {
        EquationItems stack;
    };
    static void step(
        Conversion& conversion, const std::shared_ptr<EquationItem>& item, EquationItems& output);
    static void finish(Conversion& conversion, EquationItems& output);
    // What `finish` would append, the conversion left as it is (to be stepped on).
    static void appendPending(const Conversion& conversion, EquationItems& output);
};

} // namespace Abacor
