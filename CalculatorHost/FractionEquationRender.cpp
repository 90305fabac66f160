#include "CalculatorHost/FractionEquationRender.h"

#include "Abacor/Views/FractionEquationCells.h"
#include "Abacor/Views/FractionEquationView.h"
#include "CalculatorHost/FractionSession.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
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

// The result in the mode the user chose, not the engine's improper operand.
class HostResultCell final : public FractionOperandCell {
public:
    static std::shared_ptr<HostResultCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<HostResultCell>(new HostResultCell(kind));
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

// The controller's equation as cells: its items, an empty slot after a trailing operator, and the
// "=" and the result once it is solved. Whole parts and signs take `fontSize`, the items of a solved
// equation half of it (they stand on the upper row).
class HostFractionDataSource final : public FractionEquationViewDataSourceType {
public:
    HostFractionDataSource(const FractionEngineController& controller, FractionResultMode mode,
        bool showFindings, double fontSize)
    {
        const auto& result = controller.lastResult();
        const bool finished = controller.isEquationFinished() && result;
        const double itemSize = finished ? fontSize / 2 : fontSize;
        const auto& components = controller.currentEquation()->components();
        for (const auto& item : components) {
            if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get()))
                m_entries.push_back({ Kind::fractionOperator(*fractionOperator), item, itemSize });
            else if (auto* operand = dynamic_cast<const FractionOperandType*>(item.get());
                     operand && operand->isEmpty())
                m_entries.push_back({ Kind::placeholder(), item, itemSize });
            else
                m_entries.push_back({ Kind::fractionOperand(), item, itemSize });
        }
        if (!finished && (components.empty() || m_entries.back().kind.operatorPayload()))
            m_entries.push_back({ Kind::placeholder(), nullptr, itemSize });
        if (finished) {
            m_extra = 2;
            m_entries.push_back({ Kind::resultSymbol(), nullptr, itemSize });
            if (result->result().isNotANumber())
                m_entries.push_back(
                    { Kind::resultError(), std::make_shared<FractionError>("Error"), fontSize });
            else
                m_entries.push_back(
                    { Kind::resultValue(), std::make_shared<FractionOperand>(result->result()), fontSize,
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
        style(*cell, entry.fontSize);
        if (auto* result = dynamic_cast<HostResultCell*>(cell.get()))
            result->setParts(entry.parts);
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
        std::optional<ResultParts> parts;
    };

    static void style(FractionEquationCellType& cell, double size)
    {
        if (auto* operand = dynamic_cast<FractionOperandCell*>(&cell)) {
            auto& item = *operand->fractionView();
            item.signLabel()->setFont(font(size));
            item.integerLabel()->setFont(font(size));
            item.numeratorLabel()->setFont(font(size * fractionPartScale));
            item.denominatorLabel()->setFont(font(size * fractionPartScale));
            item.dividerBar()->setBackgroundColor(UIKit::Color::create(0, 0, 0, 1));
            item.setDividerBarHeight(std::max(1.0, std::round(size / 18)));
        } else if (auto* sign = dynamic_cast<FractionOperatorCell*>(&cell)) {
            sign->operatorLabel()->setFont(font(size));
        } else if (auto* error = dynamic_cast<FractionErrorCell*>(&cell)) {
            error->label()->setFont(font(size));
        } else if (auto* slot = dynamic_cast<HostPlaceholderCell*>(&cell)) {
            slot->setFontSize(size);
        }
    }

    std::vector<Entry> m_entries;
    std::int64_t m_extra = 0;
    std::optional<std::int64_t> m_selected;
    std::multimap<std::int64_t, FractionEquationValidatorError> m_findings;
};

} // namespace

std::shared_ptr<FractionEquationView> fractionEquationView(const FractionEngineController& controller,
    FractionResultMode mode, bool showFindings, const RenderSize& size)
{
    const bool finished = controller.isEquationFinished() && controller.lastResult();
    auto view = FractionEquationView::create({ fractionEquationCellClass<FractionOperandCell>(), !finished });
    for (const auto& input : FractionOperatorInput::allCases())
        view->registerClass(
            fractionEquationCellClass<HostSignCell>(), Kind::fractionOperator(FractionOperator(input)));
    view->registerClass(fractionEquationCellClass<HostSignCell>(), Kind::resultSymbol());
    view->registerClass(fractionEquationCellClass<HostResultCell>(), Kind::resultValue());
    view->registerClass(fractionEquationCellClass<FractionErrorCell>(), Kind::resultError());
    view->registerClass(fractionEquationCellClass<HostPlaceholderCell>(), Kind::placeholder());
    view->registerClass(
        fractionEquationAccessoryClass<HostFindingMark>(), FractionEquationAccessoryKind::validationError);
    view->setFrame({ 0, 0, size.width, size.height });
    view->setBackgroundColor(UIKit::Color::create(1, 1, 1, 1));
    // Room after the last item for the cursor, and off the edges.
    view->setContentPadding({ 0, 12, 8, 12 });
    // The cursor marks where typing goes: not after a result, nor while an item is being edited.
    const bool showsCursor = !finished && !controller.index();
    view->updateCursorUI(showsCursor ? view->tintColor() : nullptr);
    view->setSelectedIndex(controller.index());
    view->setDataSource(std::make_shared<HostFractionDataSource>(
        controller, mode, showFindings, std::round(size.height * 0.3)));
    view->layoutIfNeeded();
    return view;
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
