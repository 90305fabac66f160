#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <map>
#include <string>

namespace Abacor {

// The keys of a hardware keyboard as key types, for a host that feeds typed keys to the engine:
// the digits, "%", "/", "*", "-", "+", "." and "," (both the decimal separator), return and "="
// (result), "c" and escape (clear), backspace, and the left and right arrows (cursor). Keys match
// exactly: "C" has no entry.
class ABACOR_EXPORT KeyCommandMapper {
public:
    KeyCommandMapper() = delete;

    // A new map on every call: its 24 entries, by the key's input text. Cannot fail.
    static std::map<std::string, QVCalculatorOperatorType> keyCommandDictionary();
};

} // namespace Abacor
