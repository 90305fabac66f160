#pragma once

#include "Platform/Dispatch/Block.h"

#include <string>

namespace QVFrameworkCoreLogic {

class QVMacros {
public:
    QVMacros() = delete;

    // Runs `block` at most once per token for the life of the process. Tokens compare as the
    // platform's strings do (canonically equivalent texts are the same token). The block runs under
    // one process-wide recursive lock: it may itself call runOnce, and other threads calling runOnce
    // wait until it has finished. A token counts as used even when its block throws.
    static void runOnce(const std::string& token, Dispatch::Block block);
};

} // namespace QVFrameworkCoreLogic
