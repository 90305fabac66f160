#include "QVFrameworkCoreLogic/Device/IdiomToolsWindow.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsWindowImplementation.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsWindowRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsWindow", [] { return IdiomToolsWindow::create(); });

} // namespace

void IdiomToolsAccess<Orvane::SharedFrameworksModule>::onInterfaceThread(const std::function<void()>& read)
{
    DispatchTools::onMainSync(read);
}

void IdiomToolsAccess<Orvane::SharedFrameworksModule>::checkOrientationThread()
{
    Dispatch::MainActor::preconditionIsolated();
}

template class BasicIdiomToolsWindow<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
