#pragma once

#include "Platform/Dispatch/Block.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// Run-time name "QVFrameworkCoreLogic.QVMacros"; its one operation is class-level.
class QVMacros : public Foundation::Object {
public:
    static std::shared_ptr<QVMacros> create();

    // Runs `block` at most once per token for the life of the process. Tokens compare as the
    // platform's strings do (canonically equivalent texts are the same token). The block runs under
    // one process-wide recursive lock: it may itself call runOnce, and other threads calling runOnce
    // wait until it has finished. A token counts as used even when its block throws.
    static void runOnce(const std::string& token, Dispatch::Block block);

private:
    QVMacros() = default;
};

} // namespace QVFrameworkCoreLogic
