/*
 * Gives the version string compiled in through the ABACOR_VERSION macro.
 */
#include "Abacor/AbacorVersion.h"

namespace Abacor {

const char* frameworkVersion()
{
    return ABACOR_VERSION;
}

} // namespace Abacor
