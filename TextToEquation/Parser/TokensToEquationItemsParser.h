#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "TextToEquation/Tokens/EquationToken.h"

#include <memory>
#include <string>
#include <vector>

namespace Abacor {

// Turns tokens into standard-engine items: numbers into typed number inputs, binary and unary
// operator tokens into their operators, "(" and ")" into parentheses. Anything else gives no item.
// A complete text loses a trailing binary operator. Cannot fail.
class ABACOR_EXPORT TokensToEquationItemsParser {
public:
    struct Input {
        EquationTokens tokens;
        bool isFinalInput = false;
    };
    struct Result {
        Input input;
        EquationItems items;
        // The input of the token each item was made from, in the same order.
        std::vector<std::string> inputs {};
    };

    explicit TokensToEquationItemsParser(std::shared_ptr<Log> logger = nullptr);

    Result parse(const Input& input) const;

    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    std::shared_ptr<Log> m_logger;
};

} // namespace Abacor
