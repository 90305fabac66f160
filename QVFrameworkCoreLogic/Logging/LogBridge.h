#pragma once

#include "OrvaneContracts/ModuleTags.h"

#include <cstdint>
#include <string_view>

namespace QVFrameworkCoreLogic {

// The four levels of the module's shared `Log` (`BasicLog<Module>::default_()`) for code that has
// its message formatted already: the message is written as it stands, never expanded, so a "%" in
// it stays a "%". Members are defined in LogBridgeImplementation.h and instantiated once per module.
template<class Module> class BasicLogBridge {
public:
    BasicLogBridge() = delete;

    static void debug(std::string_view message, std::string_view filename = __builtin_FILE(),
        std::int64_t line = __builtin_LINE(), std::string_view function = __builtin_FUNCTION());
    static void info(std::string_view message, std::string_view filename = __builtin_FILE(),
        std::int64_t line = __builtin_LINE(), std::string_view function = __builtin_FUNCTION());
    static void warning(std::string_view message, std::string_view filename = __builtin_FILE(),
        std::int64_t line = __builtin_LINE(), std::string_view function = __builtin_FUNCTION());
    static void error(std::string_view message, std::string_view filename = __builtin_FILE(),
        std::int64_t line = __builtin_LINE(), std::string_view function = __builtin_FUNCTION());
};

extern template class BasicLogBridge<Orvane::SharedFrameworksModule>;

using LogBridge = BasicLogBridge<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
