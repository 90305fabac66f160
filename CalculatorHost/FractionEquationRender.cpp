#include "CalculatorHost/FractionEquationRender.h"

#include "Abacor/Views/FractionEquationCells.h"
#include "Abacor/Views/FractionEquationView.h"
#include "Abacor/Views/FractionItemView.h"
#include "CalculatorHost/FractionSession.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Text/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace CalculatorHost {

namespace {

using namespace Abacor;
using Kind = FractionEquationCellKind;

std::shared_ptr<UIKit::Font> font(double size)
{
    return UIKit::Font::systemFont(size, UIKit::Font::Weight::regular);
}

// Numerators and denominators are drawn smaller than whole parts.
constexpr double fractionPartScale = 0.6;
// The items above a result are drawn at half the result's size: fonts, paddings and spacings.
constexpr double equationRowScale = 0.5;
// Room after the last item for the cursor, and off the edges: the 20 points the view keeps free of
// cells in all, so that an item as wide as the view fits on its own.
const UIKit::EdgeInsets contentPadding { 0, 10, 8, 10 };

UIKit::EdgeInsets allSides(double value)
{
    return { value, value, value, value };
}

// The texts a result cell shows: the sign and the three parts in the chosen mode.
struct ResultParts {
    bool isNegative = false;
    std::optional<std::string> integer, numerator, denominator;
};

ResultParts resultParts(const FractionEngineResult& result, FractionResultMode mode)
{
    // A zero result may have no parts at all (an empty operand, or only its sign).
    if (result.result().isZero())
        return { false, "0", std::nullopt, std::nullopt };
    FormattedFractionResult formatted = FractionSession::formattedResult(result, mode);
    if (auto* decimal = formatted.asDecimal())
        return { false, decimal->text, std::nullopt, std::nullopt };
    const auto& fraction = *formatted.asFraction();
    // In the mixed form the sign is the operand's own; the improper form carries it on the numerator.
    return { mode == FractionResultMode::mixed && result.result().isNegative(), fraction.integerValue,
        fraction.numeratorValue, fraction.denominatorValue };
}

// The operators' signs as they are, and "=" for the result's sign.
class HostSignCell final : public FractionOperatorCell {
public:
    static std::shared_ptr<HostSignCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostSignCell>(new HostSignCell(kind));
        setUp(cell, cell->operatorLabel());
        return cell;
    }

protected:
    using FractionOperatorCell::FractionOperatorCell;
    void equationItemDidChange() override
    {
        if (kind().is<Kind::ResultSymbolCase>())
            operatorLabel()->setText(std::string("="));
        else
            FractionOperatorCell::equationItemDidChange();
    }
    void equationItemUpdated(const FractionOperator& fractionOperator) override
    {
        operatorLabel()->setText(std::string(fractionOperator.operatorInput().rawValue()));
    }
};

// A cell of the result row, at least as high as the data source makes that row.
class ResultRowCell {
public:
    virtual ~ResultRowCell() = default;
    void setRowHeight(double height) { m_rowHeight = height; }

protected:
    CoreGraphics::Size onRow(CoreGraphics::Size fitting) const
    {
        return { fitting.width, std::max(fitting.height, m_rowHeight) };
    }

private:
    double m_rowHeight = 0;
};

// An operand, or the texts given for it: the result in the mode the user chose (not the engine's
// improper operand), the "…" where the row above a result is cut.
class HostOperandCell : public FractionOperandCell {
public:
    static std::shared_ptr<HostOperandCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostOperandCell>(new HostOperandCell(kind));
        setUp(cell, cell->fractionView());
        return cell;
    }
    void setParts(std::optional<ResultParts> parts) { m_parts = std::move(parts); }

protected:
    using FractionOperandCell::FractionOperandCell;
    void equationItemUpdated(const FractionOperandType& operand) override
    {
        if (!m_parts) {
            FractionOperandCell::equationItemUpdated(operand);
            return;
        }
        fractionView()->set(m_parts->isNegative, m_parts->integer, m_parts->numerator, m_parts->denominator);
    }

private:
    std::optional<ResultParts> m_parts;
};

// The result, on the result row.
class HostResultCell final : public HostOperandCell, public ResultRowCell {
public:
    static std::shared_ptr<HostResultCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostResultCell>(new HostResultCell(kind));
        setUp(cell, cell->fractionView());
        return cell;
    }
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override
    {
        return onRow(FractionOperandCell::sizeThatFits(size));
    }

protected:
    using HostOperandCell::HostOperandCell;
};

// The "Error" of a not-a-number result, in the result's place.
class HostErrorCell final : public FractionErrorCell, public ResultRowCell {
public:
    static std::shared_ptr<HostErrorCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostErrorCell>(new HostErrorCell(kind));
        setUp(cell, cell->label());
        return cell;
    }
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override
    {
        return onRow(FractionErrorCell::sizeThatFits(size));
    }

protected:
    using FractionErrorCell::FractionErrorCell;
};

// The empty slot where the next operand goes: a grey box the size of a digit.
class HostPlaceholderCell final : public FractionEquationCell {
public:
    static std::shared_ptr<HostPlaceholderCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostPlaceholderCell>(new HostPlaceholderCell(kind));
        setUp(cell, cell->m_box);
        return cell;
    }
    void setFontSize(double size) { m_boxSize = { std::round(size * 0.55), std::round(size * 0.75) }; }
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size) const override
    {
        return { m_boxSize.width + padding().left + padding().right + 4,
            m_boxSize.height + padding().top + padding().bottom };
    }
    void layoutSubviews() override
    {
        UIKit::View::layoutSubviews();
        m_box->setFrame({ bounds().midX() - m_boxSize.width / 2, bounds().midY() - m_boxSize.height / 2,
            m_boxSize.width, m_boxSize.height });
    }

protected:
    explicit HostPlaceholderCell(const Kind& kind)
        : FractionEquationCell(kind, { 2, 2, 2, 2 })
        , m_box(UIKit::View::create())
    {
        m_box->setBackgroundColor(UIKit::Color::create(0.82, 0.82, 0.82, 1));
    }
    void equationItemDidChange() override { }

private:
    std::shared_ptr<UIKit::View> m_box;
    CoreGraphics::Size m_boxSize { 20, 27 };
};

// The mark of a finding: a red dot centred on the item's top-right corner.
class HostFindingMark final : public UIKit::View, public FractionEquationAccessoryType {
public:
    static std::shared_ptr<HostFindingMark> create(FractionEquationAccessoryKind kind)
    {
        return std::shared_ptr<HostFindingMark>(new HostFindingMark(kind));
    }
    FractionEquationAccessoryKind kind() const override { return m_kind; }
    const std::optional<FractionEquationValidatorError>& validatorError() const override { return m_error; }
    void setValidatorError(std::optional<FractionEquationValidatorError> error) override
    {
        m_error = std::move(error);
    }
    std::optional<std::int64_t> index() const override { return m_index; }
    void setIndex(std::optional<std::int64_t> index) override { m_index = index; }
    FractionEquationAccessoryAllignment alignment() const override
    {
        return FractionEquationAccessoryAllignment::topRightCenter;
    }
    void prepareForReuse() override
    {
        m_error.reset();
        m_index.reset();
    }
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size) const override { return { 10, 10 }; }

private:
    explicit HostFindingMark(FractionEquationAccessoryKind kind)
        : UIKit::View(CoreGraphics::Rect::zero())
        , m_kind(kind)
    {
        setBackgroundColor(UIKit::Color::create(0.85, 0.1, 0.1, 1));
        layer()->setCornerRadius(5);
    }
    FractionEquationAccessoryKind m_kind;
    std::optional<FractionEquationValidatorError> m_error;
    std::optional<std::int64_t> m_index;
};

// The cell styled for `size` at `scale` of the full look (1 for a line of items and the result,
// equationRowScale above a result): the sign and whole-part fonts `size`, the fraction parts'
// smaller, the paddings and spacings of the cells and the item view scaled.
void style(FractionEquationCellType& cell, double size, double scale)
{
    if (auto* operand = dynamic_cast<FractionOperandCell*>(&cell)) {
        auto& item = *operand->fractionView();
        item.signLabel()->setFont(font(size));
        item.integerLabel()->setFont(font(size));
        item.numeratorLabel()->setFont(font(size * fractionPartScale));
        item.denominatorLabel()->setFont(font(size * fractionPartScale));
        item.dividerBar()->setBackgroundColor(UIKit::Color::create(0, 0, 0, 1));
        item.setDividerBarHeight(std::max(1.0, std::round(size / 18)));
        item.setPadding(allSides(3 * scale));
        item.setFractionItemSpacing(2 * scale);
        item.setInterItemSpacing(6 * scale);
        operand->setPadding(allSides(2 * scale));
    } else if (auto* sign = dynamic_cast<FractionOperatorCell*>(&cell)) {
        sign->operatorLabel()->setFont(font(size));
        sign->setPadding(allSides(2 * scale));
    } else if (auto* error = dynamic_cast<FractionErrorCell*>(&cell)) {
        error->label()->setFont(font(size));
        error->setPadding(allSides(4 * scale));
    } else if (auto* slot = dynamic_cast<HostPlaceholderCell*>(&cell)) {
        slot->setFontSize(size);
        slot->setPadding(allSides(2 * scale));
    }
}

// The height a fraction (a numerator over a denominator) takes in an operand cell of that style.
double fractionHeight(double size, double scale)
{
    auto cell = FractionOperandCell::create(Kind::fractionOperand());
    style(*cell, size, scale);
    cell->fractionView()->set(false, std::nullopt, "1", "2");
    return cell->sizeThatFits({ 0, 0 }).height;
}

// The height of the row a solved equation's result stands on, the same for every result: that of
// a fraction result, and twice that of the tallest item above it (a fraction at half the size), so
// that the items fit the half-height row the view gives them.
double resultRowHeight(double fontSize)
{
    return std::max(
        fractionHeight(fontSize, 1), 2 * fractionHeight(fontSize * equationRowScale, equationRowScale));
}

// Whole parts and signs at 0.3 of the view's height.
double fontSizeFor(const RenderSize& size)
{
    return std::round(size.height * 0.3);
}

// A solved equation's rows fit a view of that height.
bool rowsFit(double height)
{
    return resultRowHeight(fontSizeFor({ .height = height })) * 1.5 + contentPadding.top
        + contentPadding.bottom
        <= height;
}

// The controller's equation as cells: its items, an empty slot after a trailing operator, and the
// "=" and the result once it is solved. Whole parts and signs take `fontSize`; the items of a solved
// equation stand above the result at half its size, the result (or the "Error" of a not-a-number
// result) on a row of the same height for every result.
class HostFractionDataSource final : public FractionEquationViewDataSourceType {
public:
    HostFractionDataSource(const FractionEngineController& controller, FractionResultMode mode,
        bool showFindings, double fontSize, double width)
    {
        const auto& result = controller.lastResult();
        const bool finished = controller.isEquationFinished() && result;
        const double itemScale = finished ? equationRowScale : 1;
        const double itemSize = fontSize * itemScale;
        if (finished)
            m_rowHeight = resultRowHeight(fontSize);
        const auto& components = controller.currentEquation()->components();
        for (const auto& item : components) {
            if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get()))
                m_entries.push_back({ Kind::fractionOperator(*fractionOperator), item, itemSize, itemScale });
            else if (auto* operand = dynamic_cast<const FractionOperandType*>(item.get());
                     operand && operand->isEmpty())
                m_entries.push_back({ Kind::placeholder(), item, itemSize, itemScale });
            else
                m_entries.push_back({ Kind::fractionOperand(), item, itemSize, itemScale });
        }
        if (!finished && (components.empty() || m_entries.back().kind.operatorPayload()))
            m_entries.push_back({ Kind::placeholder(), nullptr, itemSize, itemScale });
        if (finished) {
            m_extra = 2;
            m_entries.push_back({ Kind::resultSymbol(), nullptr, itemSize, itemScale });
            fitRowAboveResult(width - contentPadding.left - contentPadding.right);
            if (result->result().isNotANumber())
                m_entries.push_back(
                    { Kind::resultError(), std::make_shared<FractionError>("Error"), fontSize, 1 });
            else
                m_entries.push_back(
                    { Kind::resultValue(), std::make_shared<FractionOperand>(result->result()), fontSize, 1,
                        resultParts(*result, mode) });
        }
        if (auto index = controller.index(); index && !finished)
            m_selected = index->itemIndex();
        if (const auto& validation = controller.lastValidationResult();
            validation && showFindings && !finished)
            for (const auto& error : validation->errors())
                for (const auto& related : error.relatedIndices())
                    m_findings.emplace(related.index(), error);
    }

    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return m_extra; }
    std::int64_t numberOfItems() const override { return static_cast<std::int64_t>(m_entries.size()); }

    std::shared_ptr<FractionEquationCellType> cell(
        std::int64_t index, FractionEquationViewType& view) override
    {
        const Entry& entry = m_entries.at(static_cast<std::size_t>(index));
        auto cell = view.dequeCell(entry.kind);
        style(*cell, entry.fontSize, entry.scale);
        if (auto* operand = dynamic_cast<HostOperandCell*>(cell.get()))
            operand->setParts(entry.parts);
        if (auto* onResultRow = dynamic_cast<ResultRowCell*>(cell.get()))
            onResultRow->setRowHeight(m_rowHeight);
        cell->setEquationItem(entry.item);
        cell->setIsSelected(m_selected == index);
        dynamic_cast<UIKit::View&>(*cell).setBackgroundColor(
            cell->isSelected() ? UIKit::Color::create(0.88, 0.88, 0.88, 1) : nullptr);
        return cell;
    }

    std::shared_ptr<FractionEquationAccessoryType> accessoryView(
        std::int64_t index, FractionEquationViewType& view) override
    {
        auto finding = m_findings.find(index);
        if (finding == m_findings.end())
            return nullptr;
        auto accessory = view.dequeAccessoryView(FractionEquationAccessoryKind::validationError);
        accessory->setValidatorError(finding->second);
        return accessory;
    }

private:
    struct Entry {
        Kind kind;
        std::shared_ptr<FractionEquationItem> item;
        double fontSize;
        double scale;
        std::optional<ResultParts> parts {};
    };

    // The width an entry's cell takes, as the view sizes it when it has room.
    static double naturalWidth(const Entry& entry)
    {
        std::shared_ptr<FractionEquationCellType> cell;
        if (entry.kind.operatorPayload() || entry.kind.is<Kind::ResultSymbolCase>())
            cell = HostSignCell::create(entry.kind);
        else
            cell = HostOperandCell::create(entry.kind);
        style(*cell, entry.fontSize, entry.scale);
        if (auto* operand = dynamic_cast<HostOperandCell*>(cell.get()))
            operand->setParts(entry.parts);
        cell->setEquationItem(entry.item);
        return std::ceil(dynamic_cast<UIKit::View&>(*cell).sizeThatFits({ 0, 0 }).width);
    }
    double rowWidth() const
    {
        double sum = 0;
        for (const auto& entry : m_entries)
            sum += naturalWidth(entry);
        return sum;
    }
    void restyle(double scale)
    {
        for (auto& entry : m_entries) {
            entry.fontSize *= scale / entry.scale;
            entry.scale = scale;
        }
    }

    // The items above a result (all the entries so far) in `room`: drawn smaller, as a result that
    // is too wide is, down to the same smallest share of their size; then the first ones give way
    // to a "…".
    void fitRowAboveResult(double room)
    {
        const double smallest = equationRowScale * FractionItemView::minimumTextScale;
        for (int step = 0; step < 8 && m_entries.front().scale > smallest; ++step) {
            const double width = rowWidth();
            if (width <= room)
                return;
            restyle(std::max(smallest, m_entries.front().scale * room / width * 0.99));
        }
        if (rowWidth() <= room)
            return;
        const Entry& first = m_entries.front();
        Entry ellipsis { Kind::fractionOperand(),
            std::make_shared<FractionOperand>(
                Foundation::DecimalNumber(0), std::nullopt, std::nullopt, false),
            first.fontSize, first.scale,
            ResultParts { false, std::string("\u2026"), std::nullopt, std::nullopt } };
        double width = rowWidth() + naturalWidth(ellipsis);
        // The "=" stays, with the item before it at least.
        while (m_entries.size() > 2 && width > room) {
            width -= naturalWidth(m_entries.front());
            m_entries.erase(m_entries.begin());
        }
        m_entries.insert(m_entries.begin(), std::move(ellipsis));
    }

    std::vector<Entry> m_entries;
    std::int64_t m_extra = 0;
    double m_rowHeight = 0;
    std::optional<std::int64_t> m_selected;
    std::multimap<std::int64_t, FractionEquationValidatorError> m_findings;
};

} // namespace

std::shared_ptr<FractionEquationView> fractionEquationView(const FractionEngineController& controller,
    FractionResultMode mode, bool showFindings, const RenderSize& size)
{
    const bool finished = controller.isEquationFinished() && controller.lastResult();
    auto view = FractionEquationView::create({ fractionEquationCellClass<HostOperandCell>(), !finished });
    for (const auto& input : FractionOperatorInput::allCases())
        view->registerClass(
            fractionEquationCellClass<HostSignCell>(), Kind::fractionOperator(FractionOperator(input)));
    view->registerClass(fractionEquationCellClass<HostSignCell>(), Kind::resultSymbol());
    view->registerClass(fractionEquationCellClass<HostResultCell>(), Kind::resultValue());
    view->registerClass(fractionEquationCellClass<HostErrorCell>(), Kind::resultError());
    view->registerClass(fractionEquationCellClass<HostPlaceholderCell>(), Kind::placeholder());
    view->registerClass(
        fractionEquationAccessoryClass<HostFindingMark>(), FractionEquationAccessoryKind::validationError);
    view->setFrame({ 0, 0, size.width, size.height });
    view->setBackgroundColor(UIKit::Color::create(1, 1, 1, 1));
    view->setContentPadding(contentPadding);
    // The cursor marks where typing goes: not after a result, nor while an item is being edited.
    const bool showsCursor = !finished && !controller.index();
    view->updateCursorUI(showsCursor ? view->tintColor() : nullptr);
    view->setSelectedIndex(controller.index());
    view->setDataSource(std::make_shared<HostFractionDataSource>(
        controller, mode, showFindings, fontSizeFor(size), size.width));
    view->layoutIfNeeded();
    holdStill(*view->cursorView());
    return view;
}

std::optional<std::string> fractionRenderSizeProblem(const RenderSize& size)
{
    if (auto problem = pictureSizeProblem(size))
        return problem;
    if (rowsFit(size.height))
        return std::nullopt;
    // The least whole height that fits, for the message.
    double needed = std::ceil(size.height);
    while (!rowsFit(needed) && needed < 10000)
        ++needed;
    std::ostringstream text;
    text << "--height " << size.height << " is below the two rows of a solved fraction equation (" << needed
         << " points)";
    return text.str();
}

bool renderFractionEquation(const FractionEngineController& controller, FractionResultMode mode,
    bool showFindings, const std::filesystem::path& file, const RenderSize& size, std::ostream& out,
    std::ostream& err)
{
    return renderViewToPNG(file, size, out, err, [&]() -> std::shared_ptr<UIKit::View> {
        return fractionEquationView(controller, mode, showFindings, size);
    });
}

} // namespace CalculatorHost
