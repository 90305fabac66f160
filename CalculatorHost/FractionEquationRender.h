#pragma once

#include "Abacor/Views/FractionEquationView.h"
#include "CalculatorHost/EquationRender.h"
#include "FractionAbacor/Controller/FractionEngineController.h"
#include "FractionAbacor/Equation/Formatter/FractionResultMode.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace CalculatorHost {

// What a person would see of the fraction calculator: the framework's fraction equation view of the
// controller's current equation, drawn into a PNG file. An open equation stands on one line with the
// cursor after its last item (an empty slot after a trailing operator); while the user edits inside
// it the edited item is shaded and the cursor is not shown. A solved equation shows its items at
// half size above the result in the chosen mode (a not-a-number result as a full-size "Error" in its
// place), on rows of the same height for every result. A part too wide for the view is drawn
// smaller; items above a result too wide for it are drawn smaller, down to the smallest share of
// their size a part takes, and past that the first of them give way to a "…". Items the last solve found
// fault with carry a red mark while `showFindings` (they belong to the equation as it was solved). Black text
// and bars on white; writes "rendered FILE (WxH pixels)", or a message on `err` and false.
bool renderFractionEquation(const Abacor::FractionEngineController& controller,
    Abacor::FractionResultMode mode, bool showFindings, const std::filesystem::path& file,
    const RenderSize& size, std::ostream& out, std::ostream& err);

// Why the fraction view cannot be drawn at that size without cutting its text: pictureSizeProblem,
// or a height below what a solved equation's two rows need; none when it can.
std::optional<std::string> fractionRenderSizeProblem(const RenderSize& size);

// The view the render draws, laid out at `size`, its cursor held still.
std::shared_ptr<Abacor::FractionEquationView> fractionEquationView(
    const Abacor::FractionEngineController& controller, Abacor::FractionResultMode mode, bool showFindings,
    const RenderSize& size);

} // namespace CalculatorHost
