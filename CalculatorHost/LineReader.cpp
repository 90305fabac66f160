#include "CalculatorHost/LineReader.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <editline/readline.h>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

#ifndef ORVANE_LINE_EDITOR_LIBRARY
#error "ORVANE_LINE_EDITOR_LIBRARY names libedit's file (CalculatorHost/CMakeLists.txt)"
#endif

namespace CalculatorHost {

namespace {

// libedit's readline interface, loaded by the first line read at a terminal: the host does not link
// it, so runs that read no line there (--keys, --text, input from a pipe) never map it. Its callback
// form, so that the host waits for input itself and sees Ctrl-C there.
struct LineEditor {
    decltype(&::rl_callback_handler_install) install = nullptr;
    decltype(&::rl_callback_read_char) readCharacter = nullptr;
    decltype(&::rl_callback_handler_remove) remove = nullptr;
    decltype(&::add_history) addHistory = nullptr;
};

// None when libedit cannot be loaded (told once): lines are then read plainly after the prompt.
const LineEditor* lineEditor()
{
    static const LineEditor editor = [] {
        LineEditor loaded;
        // Kept for the process, as a linked library would be.
        void* library = dlopen(ORVANE_LINE_EDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        int* catchSignals = nullptr;
        if (library) {
            loaded.install
                = reinterpret_cast<decltype(loaded.install)>(dlsym(library, "rl_callback_handler_install"));
            loaded.readCharacter
                = reinterpret_cast<decltype(loaded.readCharacter)>(dlsym(library, "rl_callback_read_char"));
            loaded.remove
                = reinterpret_cast<decltype(loaded.remove)>(dlsym(library, "rl_callback_handler_remove"));
            loaded.addHistory = reinterpret_cast<decltype(loaded.addHistory)>(dlsym(library, "add_history"));
            catchSignals = static_cast<int*>(dlsym(library, "rl_catch_signals"));
        }
        if (!loaded.install || !loaded.readCharacter || !loaded.remove || !loaded.addHistory
            || !catchSignals) {
            const char* reason = dlerror();
            std::cerr << "abacor: line editing is not available ("
                      << (reason ? reason : ORVANE_LINE_EDITOR_LIBRARY) << ")\n";
            return LineEditor {};
        }
        // Its own handlers would pass Ctrl-C on to the whole process group; the host handles it.
        *catchSignals = 0;
        return loaded;
    }();
    return editor.install ? &editor : nullptr;
}

// Ctrl-C while a line is typed: the handler (on whichever thread the signal comes to) writes a byte
// here, and the wait for input, which watches the pipe beside standard input, ends.
int s_interruptPipe[2] = { -1, -1 };

void noteInterrupt(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(s_interruptPipe[1], &byte, 1);
    errno = saved;
}

// Empties the pipe; whether it held a Ctrl-C.
bool takeInterrupts()
{
    char bytes[64];
    bool interrupted = false;
    while (::read(s_interruptPipe[0], bytes, sizeof bytes) > 0)
        interrupted = true;
    return interrupted;
}

// While a line is typed at the terminal, Ctrl-C ends the wait for input instead of the process; the
// disposition before is back once the line is read. Without the pipe it keeps that disposition.
class InterruptWhileTyping {
public:
    InterruptWhileTyping()
    {
        if (s_interruptPipe[0] < 0 && ::pipe2(s_interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        takeInterrupts();
        struct sigaction action { };
        action.sa_handler = noteInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        m_installed = sigaction(SIGINT, &action, &m_before) == 0;
    }
    ~InterruptWhileTyping()
    {
        if (m_installed)
            sigaction(SIGINT, &m_before, nullptr);
    }
    InterruptWhileTyping(const InterruptWhileTyping&) = delete;
    InterruptWhileTyping& operator=(const InterruptWhileTyping&) = delete;

private:
    struct sigaction m_before { };
    bool m_installed = false;
};

// The line the editor gave its handler (none: end of input), and whether it gave one.
struct EditedLine {
    bool done = false;
    std::optional<std::string> text;
};
EditedLine* s_editedLine = nullptr;

void takeEditedLine(char* line)
{
    s_editedLine->done = true;
    if (line) {
        s_editedLine->text = std::string(line);
        std::free(line);
    }
}

enum class Waited { input, interrupted, gone };

// Waits for input on standard input; `gone` when the terminal has hung up (what is left is read
// once more), `interrupted` when Ctrl-C came first.
Waited waitForInput()
{
    pollfd watched[] = { { STDIN_FILENO, POLLIN, 0 }, { s_interruptPipe[0], POLLIN, 0 } };
    const nfds_t count = s_interruptPipe[0] < 0 ? 1 : 2;
    while (poll(watched, count, -1) < 0) {
        if (errno != EINTR)
            return Waited::gone;
    }
    if (count == 2 && (watched[1].revents & POLLIN) && takeInterrupts())
        return Waited::interrupted;
    return (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) ? Waited::gone : Waited::input;
}

} // namespace

LineReader::LineReader(std::string prompt)
    : m_prompt(std::move(prompt))
    , m_interactive(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
{ }

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::readLine()
{
    if (!m_interactive) {
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return line;
    }
    const LineEditor* editor = lineEditor();
    if (!editor)
        return readPlainLineAtTerminal();
    InterruptWhileTyping interrupts;
    EditedLine line;
    s_editedLine = &line;
    editor->install(m_prompt.c_str(), takeEditedLine);
    while (!line.done) {
        const Waited waited = waitForInput();
        if (waited == Waited::interrupted) {
            // Ctrl-C: the line typed so far goes, a new prompt comes.
            editor->remove();
            std::cout << "^C\n" << std::flush;
            editor->install(m_prompt.c_str(), takeEditedLine);
            continue;
        }
        editor->readCharacter();
        if (waited == Waited::gone)
            break;
    }
    editor->remove();
    s_editedLine = nullptr;
    if (!line.text) {
        std::cout << '\n';
        return std::nullopt;
    }
    if (!line.text->empty())
        editor->addHistory(line.text->c_str());
    return line.text;
}

std::optional<std::string> LineReader::readPlainLineAtTerminal()
{
    InterruptWhileTyping interrupts;
    std::cout << m_prompt << std::flush;
    for (;;) {
        if (auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        if (waitForInput() == Waited::interrupted) {
            // The terminal drops what was typed of the line itself.
            m_pending.clear();
            std::cout << '\n' << m_prompt << std::flush;
            continue;
        }
        char buffer[4096];
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            std::cout << '\n';
            if (m_pending.empty())
                return std::nullopt;
            return std::exchange(m_pending, std::string());
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace CalculatorHost
