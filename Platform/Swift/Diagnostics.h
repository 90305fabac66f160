#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Swift {

// What platform code tells the host about input it refuses or a rule broken that it goes on past
// (a check off the main thread, a layer or constraint it cannot take, a refused presentation): one
// line of text and the reporting module's own value for it (its report struct, as the header of
// that module names it), which handlers that look closer cast back.
struct Diagnostic {
    std::string text; // one line, without its line break
    std::any detail;
};

// The one way out for every report, and its rule:
// - report() may be called from any thread, without locks of the caller's held around it.
// - Deliveries are serialised: one at a time, under the sink's own lock, so the lines of several
//   threads never mix and a handler sees one report at a time. A handler must therefore not
//   install or remove a handler, or wait for a thread that may report. A report made by a handler
//   (on the thread of the delivery) is not offered to the handlers: its line goes straight to
//   standard error.
// - The handlers installed (newest first) are offered the report until one takes it (returns true);
//   when none does, as when none is installed, the text and a line break go to standard error in
//   one write.
void report(Diagnostic diagnostic);

// A handler is installed until it is removed by the id it was given; once removeDiagnosticsHandler
// returns, it is not called again. Tests install one through Testing::DiagnosticsCapture, the scope
// that collects the reports of one kind for its length.
using DiagnosticsHandler = std::function<bool(const Diagnostic&)>;
std::uint64_t addDiagnosticsHandler(DiagnosticsHandler handler);
void removeDiagnosticsHandler(std::uint64_t id);
// How many are installed (the test main checks that each test leaves as many as it found).
std::size_t diagnosticsHandlerCount();

} // namespace Swift
