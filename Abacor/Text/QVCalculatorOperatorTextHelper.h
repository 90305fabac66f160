#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Abacor/Text/CalculatorTextHelperConfiguration.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Abacor {

// The texts of every key and equation item: the symbol written in an equation, the key caption,
// the caption without its raised and lowered parts (the body), those small parts, and the spoken
// name. Texts are looked up in the host's main bundle (default table, the text itself as key and as
// fallback); the plus and minus signs and the percent symbol are the current locale's; the
// decimal separator is the configuration's.
//
// A type without a text, or outside the values a text covers, gives none (distinct from the empty
// text). Without a configuration the separator's texts are none. Main thread only.
class ABACOR_EXPORT QVCalculatorOperatorTextHelper : public Foundation::Object {
public:
    static std::shared_ptr<QVCalculatorOperatorTextHelper> create(
        std::shared_ptr<CalculatorTextHelperConfiguration> configuration);
    explicit QVCalculatorOperatorTextHelper(std::shared_ptr<CalculatorTextHelperConfiguration> configuration);

    // The symbol written inside an equation (types 4 to 63).
    std::optional<std::string> equationTextFor(QVCalculatorOperatorType type);
    // The same appended to `text` (nothing when there is none), from the kept text.
    void appendEquationText(QVCalculatorOperatorType type, std::string& text);
    // The key caption (types 0 to 63).
    std::optional<std::string> shortOperatorTextFor(QVCalculatorOperatorType type);
    // The key caption without its small parts (types 0 to 65).
    std::optional<std::string> shortOperatorTextBodyOnlyFor(QVCalculatorOperatorType type);
    // The spoken name, for accessibility (types 0 to 70).
    std::optional<std::string> fullOperatorTextFor(QVCalculatorOperatorType type) const;
    // The small parts drawn at the body's top left, top right and bottom right.
    std::optional<std::string> operatorTextTopLeftFor(QVCalculatorOperatorType type) const;
    std::optional<std::string> operatorTextTopRightFor(QVCalculatorOperatorType type) const;
    std::optional<std::string> operatorTextBottomRightFor(QVCalculatorOperatorType type) const;

    // Puts the signs' formatter on the current locale when it is on another.
    void updateNumberFormatterLocaleIfNeeded();
    // The current locale, the configuration's separators and fraction digits.
    void configureNumberFormatter(Foundation::NumberFormatter& formatter) const;

    const std::shared_ptr<CalculatorTextHelperConfiguration>& configuration() const
    {
        return m_configuration;
    }
    // Separators are read from it at the next text; the signs' formatter keeps its settings.
    void setConfiguration(std::shared_ptr<CalculatorTextHelperConfiguration> configuration);

private:
    enum class Column { equation, key, body, spoken };
    static constexpr std::size_t columnCount = 4;
    // The columns kept (keptText): those before the spoken name, which is made at each call.
    static constexpr std::size_t keptColumnCount = static_cast<std::size_t>(Column::spoken);
    std::optional<std::string> text(Column column, QVCalculatorOperatorType type) const;
    // The text of a column looked up once per type and text context (locale, string tables,
    // configuration).
    const std::optional<std::string>& keptText(Column column, QVCalculatorOperatorType type);

    Foundation::NumberFormatter m_numberFormatter; // the source of the locale's signs
    std::shared_ptr<CalculatorTextHelperConfiguration> m_configuration;
    struct KeptTexts {
        TextContextStamp stamp;
        std::array<std::array<std::optional<std::optional<std::string>>, QVCalculatorOperatorTypeCount>,
            keptColumnCount>
            texts {};
    };
    KeptTexts m_kept;
};

} // namespace Abacor
