#include "CalculatorHost/LineReader.h"

#include <cstdlib>
#include <dlfcn.h>
#include <editline/readline.h>
#include <iostream>
#include <unistd.h>

#ifndef ORVANE_LINE_EDITOR_LIBRARY
#error "ORVANE_LINE_EDITOR_LIBRARY names libedit's file (CalculatorHost/CMakeLists.txt)"
#endif

namespace CalculatorHost {

namespace {

// libedit's readline interface, loaded by the first line read at a terminal: the host does not link
// it, so runs that read no line there (--keys, --text, input from a pipe) never map it.
struct LineEditor {
    decltype(&::readline) readLine = nullptr;
    decltype(&::add_history) addHistory = nullptr;
};

// None when libedit cannot be loaded (told once): lines are then read plainly after the prompt.
const LineEditor* lineEditor()
{
    static const LineEditor editor = [] {
        LineEditor loaded;
        // Kept for the process, as a linked library would be.
        void* library = dlopen(ORVANE_LINE_EDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library) {
            loaded.readLine = reinterpret_cast<decltype(&::readline)>(dlsym(library, "readline"));
            loaded.addHistory = reinterpret_cast<decltype(&::add_history)>(dlsym(library, "add_history"));
        }
        if (!loaded.readLine || !loaded.addHistory) {
            const char* reason = dlerror();
            std::cerr << "abacor: line editing is not available ("
                      << (reason ? reason : ORVANE_LINE_EDITOR_LIBRARY) << ")\n";
            loaded = {};
        }
        return loaded;
    }();
    return editor.readLine ? &editor : nullptr;
}

} // namespace

LineReader::LineReader(std::string prompt)
    : m_prompt(std::move(prompt))
    , m_interactive(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
{ }

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::readLine()
{
    const LineEditor* editor = m_interactive ? lineEditor() : nullptr;
    if (!editor) {
        if (m_interactive)
            std::cout << m_prompt << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            if (m_interactive)
                std::cout << '\n';
            return std::nullopt;
        }
        return line;
    }
    char* raw = editor->readLine(m_prompt.c_str());
    if (!raw) {
        std::cout << '\n';
        return std::nullopt;
    }
    std::string line(raw);
    std::free(raw);
    if (!line.empty())
        editor->addHistory(line.c_str());
    return line;
}

} // namespace CalculatorHost
