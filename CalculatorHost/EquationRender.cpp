#include "CalculatorHost/EquationRender.h"

#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Views/EquationView.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "Abacor/Views/VerticalEquationView.h"
#include "CalculatorHost/ImageFile.h"
#include "CalculatorHost/TerminalText.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace CalculatorHost {

namespace {

using namespace Abacor;

// The cursor's width, and the margin at the picture's right edge that keeps the editing cursor after
// the last character inside it (out of edit mode the view puts the cursor over the end of the last
// item).
constexpr double cursorWidth = 2;
constexpr double editingCursorMargin = 2 * cursorWidth;

// The host's cell for every item: the view's font, and the cursor placed by characters of the text.
class HostEquationCell final : public EquationViewCell {
public:
    static std::shared_ptr<HostEquationCell> create(
        QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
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
        // the flag again at every reload; the vertical view leaves it to the cell); one still too wide
        // at the smallest size ends in "…" at the right edge, where the equation ends.
        label()->setAdjustsFontSizeToFitWidth(true);
        label()->setMinimumScaleFactor(0.3);
        label()->setTextAlignment(UIKit::TextAlignment::right);
    }

    void equationItemUpdated() override
    {
        EquationViewCell::equationItemUpdated();
        m_fullText = label()->text();
    }
    void layoutSubviews() override
    {
        if (label()->text() != m_fullText)
            label()->setText(m_fullText);
        EquationViewCell::layoutSubviews();
        if (auto cut = cutMantissa()) {
            label()->setText(std::move(cut));
            EquationViewCell::layoutSubviews();
        }
    }

private:
    // A number in scientific form too wide for the cell at the smallest size loses digits of its
    // mantissa, never its exponent: "1.2193263…e35". None when the text fits or has no exponent.
    std::optional<std::string> cutMantissa() const
    {
        const std::string full = m_fullText.value_or("");
        const std::size_t exponent = exponentStart(full);
        if (exponent == std::string::npos)
            return std::nullopt;
        auto smallest
            = label()->font()->withSize(label()->font()->pointSize() * label()->minimumScaleFactor());
        auto widthAtSmallest = [&](const std::string& text) {
            return UIKit::sizeWithAttributes(text, { { UIKit::AttributedStringKey::font(), smallest } })
                .width;
        };
        const double room = bounds().width();
        if (widthAtSmallest(full) <= room)
            return std::nullopt;
        // The longest head of the mantissa (one digit at least) that fits with "…" and the exponent.
        const std::string tail = "\u2026" + full.substr(exponent);
        auto boundaries = Foundation::characterBoundaries(std::string_view(full).substr(0, exponent));
        std::string best = full.substr(0, boundaries.size() > 1 ? boundaries[1] : 0) + tail;
        for (std::size_t end = 2; end + 1 < boundaries.size(); ++end) {
            std::string candidate = full.substr(0, boundaries[end]) + tail;
            if (widthAtSmallest(candidate) > room)
                break;
            best = std::move(candidate);
        }
        return best;
    }
    // Where a number's exponent begins ("e-24" of "1.43e-24", "EE5" of "9EE5"); npos when it has none.
    static std::size_t exponentStart(std::string_view text)
    {
        std::size_t at = text.size();
        while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9')
            --at;
        if (at == text.size())
            return std::string::npos;
        if (at > 0 && (text[at - 1] == '-' || text[at - 1] == '+'))
            --at;
        if (at >= 2 && text.substr(at - 2, 2) == "EE")
            at -= 2;
        else if (at >= 1 && text[at - 1] == 'e')
            --at;
        else
            return std::string::npos;
        // A mantissa of digits before it.
        if (at == 0 || !(text[at - 1] >= '0' && text[at - 1] <= '9'))
            return std::string::npos;
        return at;
    }

    std::string text() const { return label()->text().value_or(""); }
    double widthOf(const std::string& text) const
    {
        if (text.empty())
            return 0;
        return UIKit::sizeWithAttributes(
            text, { { UIKit::AttributedStringKey::font(), label()->displayedFont() } })
            .width;
    }
    double xOfBoundary(std::size_t byte) const
    {
        // The text ends at the label's right edge.
        const CoreGraphics::Rect frame = label()->frame();
        const double start = frame.minX() + std::max(frame.width() - widthOf(text()), 0.0);
        return start + widthOf(text().substr(0, byte));
    }

    // The item's own text; the label may show it with its mantissa cut.
    std::optional<std::string> m_fullText;
};

// The height of one line of text in the font, as a cell of it needs.
double lineHeight(std::shared_ptr<UIKit::Font> font)
{
    auto label = UIKit::Label::create();
    label->setFont(std::move(font));
    label->setText(std::string("0"));
    return label->sizeThatFits({ 0, 0 }).height;
}

std::string points(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Scrolls the equation's end (its bottom right) into view, as the app shows the last input; while
// an item is edited, then that item, and the cursor in it when the item is wider than the view.
void scrollToInput(EquationViewBase& view)
{
    UIKit::ScrollView& scroll = *view.scrollView();
    scroll.setContentOffset(scroll.maximumContentOffset(), false);
    const auto& index = view.selectedIndex();
    if (!index || index->itemIndex() < 0
        || index->itemIndex() >= static_cast<std::int64_t>(view.visibleCells().size()))
        return;
    auto cell = std::dynamic_pointer_cast<UIKit::View>(view.cell(index->itemIndex()));
    scroll.scrollRectToVisible(cell->frame(), false);
    scroll.scrollRectToVisible(view.cursorView()->frame(), false);
}

} // namespace

std::optional<std::string> pictureSizeProblem(const RenderSize& size)
{
    if (size.scale < minimumScale)
        return "--scale " + points(size.scale) + " is below " + points(minimumScale) + " pixels per point";
    // As the image context counts them.
    const double width = std::ceil(size.width * size.scale);
    const double height = std::ceil(size.height * size.scale);
    const auto side = static_cast<double>(UIKit::ImageContext::maximumSide);
    const auto pixels = static_cast<double>(UIKit::ImageContext::maximumPixels);
    if (width <= side && height <= side && width * height <= pixels)
        return std::nullopt;
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << "the picture would be " << width << " x " << height
         << " pixels: at most " << side << " on a side and " << pixels << " in all";
    return text.str();
}

std::optional<std::string> renderSizeProblem(const RenderSize& size)
{
    if (auto problem = pictureSizeProblem(size))
        return problem;
    const double needed = size.vertical
        ? lineHeight(
            VerticalEquationView::create(equationViewCellClass<HostEquationCell>(), true)->adaptiveFont())
        : lineHeight(EquationView::adaptiveFont());
    if (size.height >= needed)
        return std::nullopt;
    return "--height " + points(size.height) + " is below one line of the equation (" + points(needed)
        + " points)";
}

void holdStill(EquationCursorView& cursor)
{
    cursor.stopAnimation();
    cursor.setAlpha(1);
}

bool renderViewToPNG(const std::filesystem::path& file, const RenderSize& size, std::ostream& out,
    std::ostream& err, const std::function<std::shared_ptr<UIKit::View>()>& makeView)
{
    const std::string name = escapedForTerminal(file.string());
    auto context = UIKit::ImageContext::create({ size.width, size.height }, size.scale, true);
    if (!context) {
        err << "abacor: cannot render " << size.width << " x " << size.height << " points at scale "
            << size.scale << " into " << name << '\n';
        return false;
    }
    UIKit::Screen::main()->setScale(size.scale);
    auto view = makeView();
    UIKit::renderLayer(*view->layer(), *context, UIKit::RenderedValues::model);
    auto image = context->makeImage();
    auto bytes = image ? UIKit::pngData(*image) : std::nullopt;
    auto problem = bytes ? writeImageFile(file, *bytes)
                         : std::optional<std::string>("the picture could not be encoded");
    if (problem) {
        err << "abacor: cannot write the image " << name << ": " << escapedForTerminal(*problem) << '\n';
        return false;
    }
    out << "rendered " << name << " (" << context->pixelWidth() << "x" << context->pixelHeight()
        << " pixels)\n";
    return true;
}

EquationPicture equationPicture(const QVAbacor& engine, const RenderSize& size)
{
    std::shared_ptr<EquationViewBase> view;
    auto cellClass = equationViewCellClass<HostEquationCell>();
    double cursorHeight = size.height * 0.8;
    if (size.vertical) {
        auto vertical = VerticalEquationView::create(cellClass, true);
        cursorHeight = vertical->adaptiveFont()->lineHeight() * 0.8;
        view = vertical;
    } else {
        view = EquationView::create(cellClass, true);
    }
    // In edit mode the view leaves a margin at the right edge, where the cursor after the last
    // character stands: its scroll view does not clip, the picture's edges do.
    auto picture = UIKit::View::create({ 0, 0, size.width, size.height });
    picture->setBackgroundColor(UIKit::Color::create(1, 1, 1, 1));
    picture->addSubview(view);
    const double margin = engine.isInEditMode() ? editingCursorMargin : 0;
    view->setFrame({ 0, 0, std::max(size.width - margin, 0.0), size.height });
    view->scrollView()->setClipsToBounds(false);
    view->setCursorViewDefaultSize({ cursorWidth, cursorHeight });
    view->cursorView()->setBackgroundColor(view->tintColor());
    if (engine.isInEditMode())
        view->setSelectedIndex(engine.editingIndex());
    auto dataSource = EquationViewDataSource::create();
    dataSource->setEquation(engine.engineState()->currentEquation());
    view->setDataSource(dataSource);
    view->layoutIfNeeded();
    scrollToInput(*view);
    holdStill(*view->cursorView());
    return { picture, view };
}

bool renderEquation(const QVAbacor& engine, const std::filesystem::path& file, const RenderSize& size,
    std::ostream& out, std::ostream& err)
{
    return renderViewToPNG(file, size, out, err,
        [&]() -> std::shared_ptr<UIKit::View> { return equationPicture(engine, size).picture; });
}

} // namespace CalculatorHost
