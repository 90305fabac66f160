#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include <memory>
#include <string_view>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The "=" of a closed equation as the equation views show it: the cell after the last item. Always
// of type QVCalculatorOperatorTypeResult with the text "=". Its archive holds only its class.
// None of these fail.
class ABACOR_EXPORT ResultEquationItem final : public EquationItem {
    struct Token {
        explicit Token() = default;
    };

public:
    // The archived (and run-time) class name.
    static constexpr std::string_view className = "Abacor.ResultEquationItem";

    static std::shared_ptr<ResultEquationItem> create();
    explicit ResultEquationItem(Token) { }

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeResult; }
    std::string equationDisplayText() const override { return "="; }
    // A new ResultEquationItem.
    std::shared_ptr<EquationItem> copyWithZone() const override;

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    // Writes no key.
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // Reads no key: any archive of the class gives a new item.
    static std::shared_ptr<ResultEquationItem> initWithCoder(Foundation::KeyedUnarchiver& coder);
};

} // namespace Abacor
