#pragma once

#include "Abacor/Sources/Engine/Core/QVAbacor.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace UIKit {
class View;
}
namespace Abacor {
class EquationCursorView;
class EquationViewBase;
} // namespace Abacor

namespace CalculatorHost {

// What a person would see of the calculator: the framework's one-line equation view of the engine's
// current equation, or its vertical view, drawn into a PNG file.
struct RenderSize {
    // The vertical view's height when none is given.
    static constexpr double verticalHeight = 300;

    double width = 375; // points
    double height = 120; // points
    double scale = 2; // pixels per point; the main screen's scale too
    // The vertical view (standard mode) instead of the one-line view.
    bool vertical = false;
};

// Why no picture of that size is drawn, for either calculator: a scale below minimumScale, at which
// no line of a view is legible ("--scale 0.001 is below 0.25 pixels per point"), or more pixels than
// an image holds ("the picture would be 36000 x 480 pixels: at most 32767 on a side and 67108864
// in all", UIKit::ImageContext's limits); none when it can be drawn.
std::optional<std::string> pictureSizeProblem(const RenderSize& size);
constexpr double minimumScale = 0.25;

// Why the chosen view cannot be drawn at that size without cutting its text: pictureSizeProblem, or
// a height below one line of it ("--height 30 is below one line of the equation (68 points)"); none
// when it can. Needs the framework's Application service.
std::optional<std::string> renderSizeProblem(const RenderSize& size);

// Lays the view out as the app does after a key press (reload, layout, scrolled to the last input;
// the vertical view keeps its bottom row in sight itself); while an item is edited, that item and the
// cursor in it are scrolled into view. Draws it on white: black text, numbers too wide for the view
// shrunk and, past the smallest size, cut short with "…" (still ending at the right edge; a number
// in scientific form loses digits of its mantissa before "…", never its exponent); the
// cursor, 2 points wide and fully shown, in the tint colour at the editing index in edit mode, after
// the last item otherwise, hidden for a closed equation; in edit mode a margin at the right edge
// keeps the cursor after the last character in the picture. Writes "rendered FILE (WxH pixels)";
// false, with a message on `err`, when the image cannot be made or written. Needs the framework's
// Application service (AbacorServicesCoordinator::registerServices).
bool renderEquation(const Abacor::QVAbacor& engine, const std::filesystem::path& file, const RenderSize& size,
    std::ostream& out, std::ostream& err);

// What renderEquation draws: `picture`, of the render's size, holds the equation view laid out,
// scrolled and with its cursor held still.
struct EquationPicture {
    std::shared_ptr<UIKit::View> picture;
    std::shared_ptr<Abacor::EquationViewBase> equationView;
};
EquationPicture equationPicture(const Abacor::QVAbacor& engine, const RenderSize& size);

// The drawing both calculators' renders share: makes an image of `size` (failing before any view is
// built), sets the main screen's scale, draws the view `makeView` lays out as a still (the layers'
// model values, whatever animations run) and writes it as PNG (writeImageFile) with the same
// messages: "cannot write the image FILE: <why>" when it cannot.
bool renderViewToPNG(const std::filesystem::path& file, const RenderSize& size, std::ostream& out,
    std::ostream& err, const std::function<std::shared_ptr<UIKit::View>()>& makeView);

// A cursor as a still picture shows it: fully visible, its blink stopped.
void holdStill(Abacor::EquationCursorView& cursor);

} // namespace CalculatorHost
