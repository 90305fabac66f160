#pragma once

#include "OrvaneContracts/ModuleTags.h"
#include "OrvaneContracts/Services/Application.h"
#include "QVFrameworkCoreLogic/Services/LazyDependency.h"

#include <functional>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// How one module's device and window facts (BasicIdiomToolsDevice, BasicIdiomToolsWindow) reach the
// platform, specialised by each module beside its instantiation of them:
//   Application                    the module's Application service;
//   ApplicationSlot                resolves it on its first wrappedValue() and keeps it;
//   onInterfaceThread(read)        runs `read` where interface objects are read, and returns after;
//   checkOrientationThread()       runs before the orientation is read.
template<class Module> struct IdiomToolsAccess;

// The shared frameworks' facts: the service from the process-wide services; interface objects are
// read on the main thread, a caller on another thread waiting for the main queue (so never from a
// thread the main thread waits on); the orientation is main-thread code and stops the program
// elsewhere.
template<> struct IdiomToolsAccess<Orvane::SharedFrameworksModule> {
    using Application = OrvaneContracts::Application;
    using ApplicationSlot = LazyDependency<Application>;
    static void onInterfaceThread(const std::function<void()>& read);
    static void checkOrientationThread();
};

// The value of `read`, run as the module's facts read interface objects.
template<class Module, class Read> std::invoke_result_t<Read&> readInterface(Read read)
{
    std::invoke_result_t<Read&> value {};
    IdiomToolsAccess<Module>::onInterfaceThread([&] { value = read(); });
    return value;
}

} // namespace QVFrameworkCoreLogic
