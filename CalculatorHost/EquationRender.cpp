#include "CalculatorHost/EquationRender.h"

#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Views/EquationView.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "Abacor/Views/VerticalEquationView.h"
#include "CalculatorHost/TerminalText.h"
#include "Platform/Foundation/StringFunctions.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/ImageContext.h"
#include "Platform/UIKit/LayerRendering.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace CalculatorHost {

namespace {

using namespace Abacor;

// The host's cell for every item: the view's font, and the cursor placed by characters of the text.
class HostEquationCell final : public EquationViewCell {
public:
    static std::shared_ptr<HostEquationCell> create(QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
    {
        auto cell = std::shared_ptr<HostEquationCell>(new HostEquationCell(type, std::move(font)));
        setUp(cell);
        return cell;
    }

    // Before the first character up to after the last.
    std::int64_t selectableIndices() const override
    {
        return static_cast<std::int64_t>(Foundation::characterCount(text())) + 1;
    }
    // The character boundary nearest to the point.
    std::int64_t cursorIndex(CoreGraphics::Point point) const override
    {
        auto boundaries = Foundation::characterBoundaries(text());
        std::int64_t best = 0;
        double bestDistance = INFINITY;
        for (std::size_t index = 0; index < boundaries.size(); ++index) {
            double distance = std::abs(xOfBoundary(boundaries[index]) - point.x);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<std::int64_t>(index);
            }
        }
        return best;
    }
    CoreGraphics::Point cursorOrigin(std::int64_t offset) const override
    {
        auto boundaries = Foundation::characterBoundaries(text());
        auto at = boundaries[std::min<std::size_t>(static_cast<std::size_t>(offset), boundaries.size() - 1)];
        return { xOfBoundary(at), label()->frame().minY() };
    }

protected:
    HostEquationCell(QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
        : EquationViewCell(type, font)
    {
        label()->setFont(std::move(font));
        // A number wider than the whole view is drawn smaller rather than cut (the one-line view sets
        // the flag again at every reload; the vertical view leaves it to the cell).
        label()->setAdjustsFontSizeToFitWidth(true);
        label()->setMinimumScaleFactor(0.3);
    }

private:
    std::string text() const { return label()->text().value_or(""); }
    double xOfBoundary(std::size_t byte) const
    {
        std::string prefix = text().substr(0, byte);
        double width = prefix.empty()
            ? 0
            : UIKit::sizeWithAttributes(prefix, { { UIKit::AttributedStringKey::font(), label()->displayedFont() } })
                  .width;
        return label()->frame().minX() + width;
    }
};

} // namespace

bool renderViewToPNG(const std::filesystem::path& file, const RenderSize& size, std::ostream& out, std::ostream& err,
    const std::function<std::shared_ptr<UIKit::View>()>& makeView)
{
    const std::string name = escapedForTerminal(file.string());
    auto context = UIKit::ImageContext::create({ size.width, size.height }, size.scale, true);
    if (!context) {
        err << "abacor: cannot render " << size.width << " x " << size.height << " points at scale " << size.scale
            << " into " << name << '\n';
        return false;
    }
    UIKit::Screen::main()->setScale(size.scale);
    auto view = makeView();
    UIKit::renderLayer(*view->layer(), *context);
    if (!context->writePNG(file)) {
        err << "abacor: cannot write the image " << name << '\n';
        return false;
    }
    out << "rendered " << name << " (" << context->pixelWidth() << "x" << context->pixelHeight() << " pixels)\n";
    return true;
}

bool renderEquation(const QVAbacor& engine, const std::filesystem::path& file, const RenderSize& size,
    std::ostream& out, std::ostream& err)
{
    return renderViewToPNG(file, size, out, err, [&]() -> std::shared_ptr<UIKit::View> {
        std::shared_ptr<EquationViewBase> view;
        std::shared_ptr<EquationView> oneLine;
        auto cellClass = equationViewCellClass<HostEquationCell>();
        double cursorHeight = size.height * 0.8;
        if (size.vertical) {
            auto vertical = VerticalEquationView::create(cellClass, true);
            cursorHeight = vertical->adaptiveFont()->lineHeight() * 0.8;
            view = vertical;
        } else {
            view = oneLine = EquationView::create(cellClass, true);
        }
        view->setFrame({ 0, 0, size.width, size.height });
        view->setBackgroundColor(UIKit::Color::create(1, 1, 1, 1));
        view->setCursorViewDefaultSize({ 2, cursorHeight });
        view->cursorView()->setBackgroundColor(view->tintColor());
        if (engine.isInEditMode())
            view->setSelectedIndex(engine.editingIndex());
        auto dataSource = EquationViewDataSource::create();
        dataSource->setEquation(engine.engineState()->currentEquation());
        view->setDataSource(dataSource);
        view->layoutIfNeeded();
        if (oneLine) {
            oneLine->scrollToLastInput(false);
            oneLine->layoutIfNeeded();
        }
        return view;
    });
}

} // namespace CalculatorHost
