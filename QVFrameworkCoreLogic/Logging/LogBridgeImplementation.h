/*
 * Forwards the four levels to the module's shared log with an empty argument list and the caller's
 * source position. The position has to be handed on explicitly, because the log's own defaults
 * would otherwise record this header and these functions. Filtering, dating and writing all happen
 * in the log, so a call has no visible effect until a writer is set and the level is on.
 */
#pragma once

// Definitions of BasicLogBridge, included only where a module's copy is instantiated.

#include "QVFrameworkCoreLogic/Logging/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogBridge.h"

namespace QVFrameworkCoreLogic {

// Without arguments the log writes the message as it stands.
template<class Module>
void BasicLogBridge<Module>::debug(
    std::string_view message, std::string_view filename, std::int64_t line, std::string_view function)
{
    BasicLog<Module>::default_()->debug(message, {}, filename, line, function);
}

template<class Module>
void BasicLogBridge<Module>::info(
    std::string_view message, std::string_view filename, std::int64_t line, std::string_view function)
{
    BasicLog<Module>::default_()->info(message, {}, filename, line, function);
}

template<class Module>
void BasicLogBridge<Module>::warning(
    std::string_view message, std::string_view filename, std::int64_t line, std::string_view function)
{
    BasicLog<Module>::default_()->warning(message, {}, filename, line, function);
}

template<class Module>
void BasicLogBridge<Module>::error(
    std::string_view message, std::string_view filename, std::int64_t line, std::string_view function)
{
    BasicLog<Module>::default_()->error(message, {}, filename, line, function);
}

} // namespace QVFrameworkCoreLogic
