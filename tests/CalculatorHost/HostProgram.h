#pragma once

// The built host program run as a user runs it, over lines of input, and what it printed read back
// as the blocks of the shown-equation checks (tests/Support/ShownEquationGenerator.h).
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/Support/ShownEquationGenerator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace HostProgram {

inline const std::string& path()
{
    static const std::string program = std::string(ORVANE_BINARY_DIR) + "/CalculatorHost/abacor";
    return program;
}

struct Run {
    std::string output;
    int status = -1; // the exit status
};

// One host over the input lines, in en_US, with a state folder or (none) keeping nothing; `work`
// holds its input and output files. `arguments` go on its command line as they stand.
inline Run run(const Testing::TemporaryDirectory& work, const std::vector<std::string>& input,
    const std::optional<std::filesystem::path>& stateFolder, const std::string& arguments = {})
{
    {
        std::ofstream file(work.child("input"));
        for (const auto& line : input)
            file << line << '\n';
    }
    std::string command = "env -u HOME -u XDG_STATE_HOME ORVANE_LOCALE=en_US '" + path() + "'";
    if (stateFolder)
        command.append(" --state-dir '").append(stateFolder->string()).append("'");
    command.append(" ").append(arguments);
    command.append(" < '").append(work.child("input").string()).append("' > '");
    command.append(work.child("output").string()).append("' 2> '").append(work.child("errors").string());
    command.append("'");
    Run result;
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(work.child("output"));
    result.output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return result;
}

// The blocks the host printed, one per line of input: its equation, display and memory lines, and
// whether it showed a cursor (edit mode).
inline std::vector<ShownEquation::Shown> shownBlocks(const std::string& output)
{
    std::vector<ShownEquation::Shown> blocks;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        auto field = [&](std::string_view name) -> std::optional<std::string> {
            if (line.rfind(name, 0) == 0)
                return line.substr(name.size());
            return std::nullopt;
        };
        if (auto equation = field("equation: ")) {
            blocks.push_back({ *equation });
        } else if (blocks.empty()) {
            continue;
        } else if (auto display = field("display: ")) {
            blocks.back().display = *display;
        } else if (auto memory = field("memory: ")) {
            blocks.back().memory = *memory;
        } else if (field("cursor: ")) {
            blocks.back().editMode = true;
        }
    }
    return blocks;
}

// Host lines as one host each between two restores ("restore" alone: a new host, whose first line
// is "done", on the state the one before saved): what they printed, block by block.
inline std::vector<ShownEquation::Shown> runRestoring(const Testing::TemporaryDirectory& work,
    const Testing::TemporaryDirectory& state, const std::vector<std::string>& lines)
{
    std::vector<ShownEquation::Shown> blocks;
    std::vector<std::string> input;
    auto flush = [&] {
        if (input.empty())
            return;
        auto printed = shownBlocks(run(work, input, state.path()).output);
        blocks.insert(blocks.end(), printed.begin(), printed.end());
        input.clear();
    };
    for (const auto& line : lines) {
        if (line == "restore") {
            flush();
            input.push_back("done");
        } else {
            input.push_back(line);
        }
    }
    flush();
    return blocks;
}

} // namespace HostProgram
