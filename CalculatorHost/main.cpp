// abacor: the command-line host of the calculator framework. It stands in for the host app.
#include "Abacor/AbacorVersion.h"
#include "CalculatorHost/FractionSession.h"
#include "CalculatorHost/StandardSession.h"
#include "CalculatorHost/StateDirectory.h"
#include "CalculatorHost/TerminalText.h"
#include "QVFrameworkCoreLogic/Services/CoreLogicServiceProvider.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace {

constexpr const char* usage = R"(Usage: abacor [options]

An interactive session over the calculator engine: type keys, one line at a time
(type help for them). End the session with end of input (Ctrl-D).

Options:
  -h, --help       this text
  --version        the framework version
  --keys KEYS      run one line of keys, show the result and exit
  --text TEXT      calculate an English text ("what is two hundred times 4"),
                   show the result and exit
  --fraction       the fraction calculator (type help in it for its keys)
  --state-dir DIR  where the calculator keeps its state between runs
                   (default: $XDG_STATE_HOME/abacor, else ~/.local/state/abacor)
)";

} // namespace

int main(int argc, char** argv)
{
    // The shared frameworks' default services, before anything resolves them. A fresh process
    // container has nothing registered, so this cannot be refused.
    QVFrameworkCoreLogic::CoreLogicServiceProvider coreLogic;
    QVFrameworkCoreLogic::Services::default_()->register_(coreLogic);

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
        return 0;
    }
    if (showVersion) {
        std::cout << "abacor " << Abacor::frameworkVersion() << '\n';
        return 0;
    }

    if (fraction.enabled) {
        if (standard.keys || standard.text) {
            std::cerr << "abacor: --keys and --text are for the standard calculator, not --fraction\n";
            return 2;
        }
        return CalculatorHost::FractionSession::run(fraction);
    }
    return CalculatorHost::StandardSession::run(
        standard, CalculatorHost::stateDirectory(fraction.stateDirectory));
}
