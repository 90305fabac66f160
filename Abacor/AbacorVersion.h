#pragma once

#include "Abacor/AbacorExport.h"

namespace Abacor {

// The framework's marketing version, "major.minor.patch". Cannot fail.
ABACOR_EXPORT const char* frameworkVersion();

} // namespace Abacor
