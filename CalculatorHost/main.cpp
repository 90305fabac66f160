// abacor: the command-line host of the calculator framework. It stands in for the host app.
#include "Abacor/AbacorVersion.h"
#include "Abacor/Services/AbacorServicesCoordinator.h"
#include "CalculatorHost/FractionSession.h"
#include "CalculatorHost/StandardSession.h"
#include "CalculatorHost/StateDirectory.h"
#include "CalculatorHost/TerminalText.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/MemoryPressureMonitor.h"
#include "QVFrameworkCoreLogic/Services/CoreLogicServiceProvider.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <malloc.h>

namespace {

constexpr const char* usage = R"(Usage: abacor [options]

An interactive session over the calculator engine: type keys, one line at a time
(type help for them). Ctrl-C drops the line being typed; the session ends, saving
its state, with quit or end of input (Ctrl-D).

Options:
  -h, --help       this text
  --version        the framework version
  --keys KEYS      run one line of keys, show the result and exit
  --text TEXT      calculate an English text ("what is two hundred times 4"),
                   show the result and exit
  --fraction       the fraction calculator (type help in it for its keys)
  --state-dir DIR  where the calculator keeps its state between runs
                   (default: $XDG_STATE_HOME/abacor, else ~/.local/state/abacor)
  --render FILE    after the keys, draw the equation as the calculator shows it
                   into a PNG file (with --fraction: after the input's keys)
  --width W, --height H, --scale S
                   its size in points (375 x 120) and pixels per point (2)
  --vertical       draw the vertical equation view instead (375 x 300 points;
                   not with --fraction)
)";

// The run's exit status, once everything it wrote has left: output that could not be written (a
// full disk, a closed pipe) fails the run, whatever the session made of it.
int finish(int status)
{
    errno = 0;
    std::cout.flush();
    bool failed = std::fflush(stdout) != 0;
    int error = errno;
    failed = failed || std::ferror(stdout) || !std::cout;
    if (!failed)
        return status;
    std::cerr << "abacor: the output could not be written";
    if (error)
        std::cerr << ": " << std::strerror(error);
    std::cerr << '\n';
    return status == 0 ? 1 : status;
}

// What the system does for an app around its run: it becomes active as it starts, receives memory
// warnings when the kernel reports memory pressure, and resigns active as it stops. The notifications
// reach whatever the host's services observe (the cache drops what it may on a memory warning).
class ApplicationLifecycle {
public:
    ApplicationLifecycle()
        : m_memoryPressure(UIKit::MemoryPressureMonitor::start())
    {
        UIKit::Application::shared()->becomeActive();
    }
    ~ApplicationLifecycle()
    {
        m_memoryPressure.reset();
        Dispatch::MainLoop::runUntilIdle();
        UIKit::Application::shared()->resignActive();
        Dispatch::MainLoop::runUntilIdle();
    }
    ApplicationLifecycle(const ApplicationLifecycle&) = delete;
    ApplicationLifecycle& operator=(const ApplicationLifecycle&) = delete;

private:
    std::unique_ptr<UIKit::MemoryPressureMonitor> m_memoryPressure;
};

} // namespace

int main(int argc, char** argv)
{
    // A session saves its whole state after every line it answers: the heap keeps a few MiB of what
    // one save frees for the next, rather than hand it back to the system and fault it in again.
    mallopt(M_TOP_PAD, 4 << 20);
    // The shared frameworks' default services, before anything resolves them. A fresh process
    // container has nothing registered, so this cannot be refused.
    QVFrameworkCoreLogic::CoreLogicServiceProvider coreLogic;
    QVFrameworkCoreLogic::Services::default_()->register_(coreLogic);
    // The framework's own services (its Application, which the equation views read).
    Abacor::AbacorServicesCoordinator::create()->registerServices();

    CLI::App app("abacor: the calculator framework's command-line host");
    app.set_help_flag(); // our own usage text
    bool showHelp = false;
    bool showVersion = false;
    app.add_flag("-h,--help", showHelp);
    app.add_flag("--version", showVersion);
    CalculatorHost::FractionSession::Options fraction;
    CalculatorHost::FractionSession::addOptions(app, fraction);
    CalculatorHost::StandardSession::Options standard;
    CalculatorHost::StandardSession::addOptions(app, standard);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::cerr << "abacor: " << CalculatorHost::escapedForTerminal(error.what()) << "\n\n" << usage;
        return 2;
    }
    if (showHelp) {
        std::cout << usage;
        return finish(0);
    }
    if (showVersion) {
        std::cout << "abacor " << Abacor::frameworkVersion() << '\n';
        return finish(0);
    }

    // The host's settings live in its state directory, as an app's live in its own container; one
    // that cannot be used is reported, and the start goes on.
    auto stateFolder = CalculatorHost::stateDirectory(fraction.stateDirectory);
    if (stateFolder)
        Foundation::UserDefaults::setPreferencesDirectory(*stateFolder / "Preferences");
    if (auto problem = Foundation::UserDefaults::standard()->storageProblem())
        std::cerr << "abacor: " << *problem << '\n';
    ApplicationLifecycle lifecycle;

    if (fraction.enabled) {
        if (standard.keys || standard.text) {
            std::cerr << "abacor: --keys and --text are for the standard calculator, not --fraction\n";
            return 2;
        }
        if (standard.renderSize.vertical) {
            std::cerr << "abacor: --vertical is for the standard calculator, not --fraction\n";
            return 2;
        }
        fraction.render = standard.render;
        fraction.renderSize = standard.renderSize;
        return finish(CalculatorHost::FractionSession::run(fraction));
    }
    return finish(CalculatorHost::StandardSession::run(standard, stateFolder));
}
