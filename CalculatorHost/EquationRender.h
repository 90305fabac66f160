#pragma once

#include "Abacor/Sources/Engine/Core/QVAbacor.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

namespace UIKit {
class View;
}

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

// Lays the view out as the app does after a key press (reload, layout, scrolled to the last input;
// the vertical view keeps its bottom row in sight itself) and draws it on white: black text, the
// cursor in the tint colour at the editing index in edit mode, after the last item otherwise, hidden
// for a closed equation. Writes "rendered FILE (WxH pixels)"; false, with a message on `err`, when
// the image cannot be made or written. Needs the framework's Application service
// (AbacorServicesCoordinator::registerServices).
bool renderEquation(const Abacor::QVAbacor& engine, const std::filesystem::path& file, const RenderSize& size,
    std::ostream& out, std::ostream& err);

// The drawing both calculators' renders share: makes an image of `size` (failing before any view is
// built), sets the main screen's scale, draws the view `makeView` lays out and writes it as PNG with
// the same messages.
bool renderViewToPNG(const std::filesystem::path& file, const RenderSize& size, std::ostream& out, std::ostream& err,
    const std::function<std::shared_ptr<UIKit::View>()>& makeView);

} // namespace CalculatorHost
