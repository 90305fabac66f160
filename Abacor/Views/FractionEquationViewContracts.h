#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationViewContracts.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorError.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "Platform/UIKit/Views/View.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace Abacor {

// What a cell of the fraction equation view is made for: the key of the registered cell classes and
// of the reuse pool. Equal (and hashed) by case, and for operators by the operator's sign.
class ABACOR_EXPORT FractionEquationCellKind {
public:
    struct FractionOperatorCase {
        FractionOperator fractionOperator;
        bool operator==(const FractionOperatorCase& other) const
        {
            return fractionOperator == other.fractionOperator;
        }
    };
    struct FractionOperandCase {
        bool operator==(const FractionOperandCase&) const = default;
    };
    struct ResultSymbolCase {
        bool operator==(const ResultSymbolCase&) const = default;
    };
    struct ResultValueCase {
        bool operator==(const ResultValueCase&) const = default;
    };
    struct ResultErrorCase {
        bool operator==(const ResultErrorCase&) const = default;
    };
    struct PlaceholderCase {
        bool operator==(const PlaceholderCase&) const = default;
    };
    // The cases in order.
    using Case = std::variant<FractionOperatorCase, FractionOperandCase, ResultSymbolCase, ResultValueCase,
        ResultErrorCase, PlaceholderCase>;

    // One operator sign ("+", "−", "÷" or "×").
    static FractionEquationCellKind fractionOperator(FractionOperator fractionOperator)
    {
        return FractionEquationCellKind(FractionOperatorCase { std::move(fractionOperator) });
    }
    static FractionEquationCellKind fractionOperand()
    {
        return FractionEquationCellKind(FractionOperandCase {});
    }
    static FractionEquationCellKind resultSymbol() { return FractionEquationCellKind(ResultSymbolCase {}); }
    static FractionEquationCellKind resultValue() { return FractionEquationCellKind(ResultValueCase {}); }
    static FractionEquationCellKind resultError() { return FractionEquationCellKind(ResultErrorCase {}); }
    // An empty slot.
    static FractionEquationCellKind placeholder() { return FractionEquationCellKind(PlaceholderCase {}); }

    const Case& value() const noexcept { return m_case; }
    template<class C> bool is() const noexcept { return std::holds_alternative<C>(m_case); }
    // The operator of a fractionOperator kind; null for the other cases.
    const FractionOperator* operatorPayload() const noexcept
    {
        auto* payload = std::get_if<FractionOperatorCase>(&m_case);
        return payload ? &payload->fractionOperator : nullptr;
    }
    // False for the result's sign, value and error; true for operators, operands and placeholders.
    bool isSelectable() const noexcept;

    bool operator==(const FractionEquationCellKind&) const = default;

private:
    explicit FractionEquationCellKind(Case value)
        : m_case(std::move(value))
    { }
    Case m_case;
};

// The kind of an accessory view: the key of the registered accessory classes.
enum class FractionEquationAccessoryKind { validationError };

// How an accessory sits on its cell.
enum class FractionEquationAccessoryAllignment {
    // The accessory's top-right corner on the cell's top-right corner.
    topRightCorner,
    // The accessory's centre on the cell's top-right corner.
    topRightCenter,
};

// What the fraction equation view asks of each of its cells. Only views fulfil it (a class is
// registered through fractionEquationCellClass<Cell>, which requires a UIKit::View).
class ABACOR_EXPORT FractionEquationCellType {
public:
    virtual ~FractionEquationCellType() = default;

    // The kind the cell was made for: the reuse key.
    virtual const FractionEquationCellKind& kind() const = 0;
    virtual std::shared_ptr<FractionEquationItem> equationItem() const = 0;
    virtual void setEquationItem(std::shared_ptr<FractionEquationItem> item) = 0;
    virtual bool isHighlighted() const = 0;
    virtual void setIsHighlighted(bool highlighted) = 0;
    virtual bool isSelected() const = 0;
    virtual void setIsSelected(bool selected) = 0;
    // The item position while the cell is shown; none once detached.
    virtual std::optional<std::int64_t> index() const = 0;
    virtual void setIndex(std::optional<std::int64_t> index) = 0;
    virtual bool cursorShouldFillView() const = 0;
    // Called when the view takes the cell from its pool again.
    virtual void prepareForReuse() = 0;
};

// What the fraction equation view asks of each accessory view (a mark on one cell). Only views
// fulfil it.
class ABACOR_EXPORT FractionEquationAccessoryType {
public:
    virtual ~FractionEquationAccessoryType() = default;

    virtual FractionEquationAccessoryKind kind() const = 0;
    // The finding the accessory marks: the host's to set and read; the view never uses it.
    virtual const std::optional<FractionEquationValidatorError>& validatorError() const = 0;
    virtual void setValidatorError(std::optional<FractionEquationValidatorError> error) = 0;
    // The item position the accessory belongs to; set by the view, none once detached.
    virtual std::optional<std::int64_t> index() const = 0;
    virtual void setIndex(std::optional<std::int64_t> index) = 0;
    virtual FractionEquationAccessoryAllignment alignment() const = 0;
    virtual void prepareForReuse() = 0;
};

// A cell class: makes a cell for a kind (the platform's init(kind:) on the registered class).
using FractionEquationCellClass
    = std::function<std::shared_ptr<FractionEquationCellType>(const FractionEquationCellKind&)>;
// An accessory class: makes an accessory view for a kind.
using FractionEquationAccessoryClass
    = std::function<std::shared_ptr<FractionEquationAccessoryType>(FractionEquationAccessoryKind)>;

template<class Cell>
concept FractionEquationCellView
    = std::derived_from<Cell, UIKit::View> && std::derived_from<Cell, FractionEquationCellType> && requires(
        const FractionEquationCellKind& kind)
{
    {
        Cell::create(kind)
        } -> std::convertible_to<std::shared_ptr<Cell>>;
};

template<class Accessory>
concept FractionEquationAccessoryView
    = std::derived_from<Accessory, UIKit::View> && std::derived_from<Accessory,
        FractionEquationAccessoryType> && requires(FractionEquationAccessoryKind kind)
{
    {
        Accessory::create(kind)
        } -> std::convertible_to<std::shared_ptr<Accessory>>;
};

// The class of a view type that fulfils the cell contract and is made with `Cell::create(kind)`.
template<FractionEquationCellView Cell> FractionEquationCellClass fractionEquationCellClass()
{
    return [](const FractionEquationCellKind& kind) -> std::shared_ptr<FractionEquationCellType> {
        return Cell::create(kind);
    };
}

// The class of a view type that fulfils the accessory contract, made with `Accessory::create(kind)`.
template<FractionEquationAccessoryView Accessory>
FractionEquationAccessoryClass fractionEquationAccessoryClass()
{
    return [](FractionEquationAccessoryKind kind) -> std::shared_ptr<FractionEquationAccessoryType> {
        return Accessory::create(kind);
    };
}

// What the fraction equation view offers its data source.
class ABACOR_EXPORT FractionEquationViewType {
public:
    virtual ~FractionEquationViewType() = default;
    // A cell for the kind: one from the view's pool, or a new one.
    virtual std::shared_ptr<FractionEquationCellType> dequeCell(const FractionEquationCellKind& kind) = 0;
    // An accessory view for the kind: one from the pool, or a new one of the registered class.
    virtual std::shared_ptr<FractionEquationAccessoryType> dequeAccessoryView(
        FractionEquationAccessoryKind kind)
        = 0;
};

// The host's data source (held strongly by the view); read again on every reload.
class ABACOR_EXPORT FractionEquationViewDataSourceType {
public:
    virtual ~FractionEquationViewDataSourceType() = default;
    // How many cells at the end show no equation item.
    virtual std::int64_t extraNonEquationCellsAddedAtTheEnd() const = 0;
    virtual std::int64_t numberOfItems() const = 0;
    virtual std::shared_ptr<FractionEquationCellType> cell(std::int64_t index, FractionEquationViewType& view)
        = 0;
    // The accessory view of the item at `index`; null when the item has none.
    virtual std::shared_ptr<FractionEquationAccessoryType> accessoryView(
        std::int64_t index, FractionEquationViewType& view)
        = 0;

    // True when there are extra cells and the position is one of them.
    bool isIndexOutsideEquation(std::int64_t index) const;
};

// The host's delegate (held weakly by the view). The view calls only the two willDisplay operations;
// the host calls the selection operations itself from its own touch handling.
class ABACOR_EXPORT FractionEquationViewDelegate {
public:
    virtual ~FractionEquationViewDelegate() = default;
    virtual void fractionEquationViewDidSelect(
        FractionEquationViewType& /*view*/, FractionEquationCellType& /*cell*/, std::int64_t /*index*/)
    { }
    // For each cell as it is attached.
    virtual void fractionEquationViewWillDisplay(
        FractionEquationViewType& view, FractionEquationCellType& cell, std::int64_t index)
        = 0;
    virtual void fractionEquationViewDidSelectAccessoryView(FractionEquationViewType& /*view*/,
        FractionEquationAccessoryType& /*accessory*/, std::int64_t /*index*/)
    { }
    // For each accessory view as it is attached.
    virtual void fractionEquationViewWillDisplayAccessoryView(
        FractionEquationViewType& view, FractionEquationAccessoryType& accessory, std::int64_t index)
        = 0;
};

} // namespace Abacor

template<> struct std::hash<Abacor::FractionEquationCellKind> {
    std::size_t operator()(const Abacor::FractionEquationCellKind& kind) const noexcept
    {
        std::size_t payload = 0;
        if (const auto* fractionOperator = kind.operatorPayload())
            payload = std::hash<Abacor::FractionOperator>()(*fractionOperator);
        return kind.value().index() * 1000003u + payload;
    }
};
