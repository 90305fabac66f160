#pragma once

// Key lines whose shown equation or result was wrong, each with what it shows now: rows of the
// table tests through the engine (tests/Abacor/ShownEquationCaseTests.cpp) and through the host
// program (tests/CalculatorHost/ShownEquationCaseHostTests.cpp).
#include <string>
#include <vector>

namespace ShownEquation {

struct Case {
    // Lines as the host reads them (the words of ShownEquationGenerator.h), each a line of its own;
    // "restore" alone: the state saved, and a new host that restores it ("done" its first line).
    std::vector<std::string> lines;
    // What shows after the last line: the equation, the display, the memory ("" when empty).
    std::string equation;
    std::string display;
    std::string memory {};
};

const std::vector<Case>& faultCases();

} // namespace ShownEquation
