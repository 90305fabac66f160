#pragma once

#include "QVFrameworkCoreLogic/Logging/DefaultOrvaneConsoleLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneConsoleLogWriter.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

// The framework's own copy of the core-logic logger (same subsystem and settings, its own instance).
// Nothing in the framework logs through it.
extern template class QVFrameworkCoreLogic::BasicOrvaneLoggers<Orvane::AbacorFrameworkModule>;

namespace Abacor {

using QVFrameworkCoreLogic::DefaultOrvaneConsoleLogExecutor;
using QVFrameworkCoreLogic::OrvaneConsoleLogExecutable;
using QVFrameworkCoreLogic::OrvaneConsoleLogWriter;
using QVFrameworkCoreLogic::OrvaneCoreLogicLogCategory;
using QVFrameworkCoreLogic::OrvaneCoreLogicOSLogExecutor;
using QVFrameworkCoreLogic::OrvaneLogData;
using QVFrameworkCoreLogic::OrvaneLogger;
using QVFrameworkCoreLogic::OrvaneLoggerObserver;
using QVFrameworkCoreLogic::OrvaneLogLevel;
using QVFrameworkCoreLogic::OrvaneLogWriter;
using QVFrameworkCoreLogic::OrvaneOSLogExecutable;
using QVFrameworkCoreLogic::OrvaneOSLogWriter;

namespace OrvaneLoggers {

inline const std::shared_ptr<QVFrameworkCoreLogic::OrvaneCoreLogicLogger>& CL()
{
    return QVFrameworkCoreLogic::BasicOrvaneLoggers<Orvane::AbacorFrameworkModule>::CL();
}

} // namespace OrvaneLoggers

} // namespace Abacor
