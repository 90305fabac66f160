#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Number.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {
class ArchiveClassSet;
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace Foundation

namespace Abacor {

class QVCalculatorEquation;
class QVCalculatorOperatorNumberInput;

// The keys of the engine state's archive (and of the plain dictionary older versions stored).
inline constexpr std::string_view ENGINE_STATE_ACTIVE_EQUATION = "activeEquation";
inline constexpr std::string_view ENGINE_STATE_MEMORY_VALUE = "memoryValue";
inline constexpr std::string_view ENGINE_STATE_SECOND_MODE_ENABLED = "secondModeEnabled";
inline constexpr std::string_view ENGINE_STATE_DEG_MODE_ENABLED = "degModeEnabled";
inline constexpr std::string_view ENGINE_STATE_DECIMAL_SEPARATOR = "decimalSeparator";
inline constexpr std::string_view ENGINE_STATE_STATE_LAST_UPDATE = "stateLastUpdate";
inline constexpr std::string_view ENGINE_STATE_VERSION_NUMBER = "CalculatorStateEngineVersionNumber";
inline constexpr std::string_view ENGINE_STATE_NUMBER_OF_DECIMAL_PLACES = "numberOfDecimalPlaces";
inline constexpr std::string_view ENGINE_STATE_MINIMUM_FRACTION_DIGITS = "minimumFractionDigits";
inline constexpr std::string_view ENGINE_STATE_MAXIMUM_FRACTION_DIGITS = "maximumFractionDigits";
inline constexpr std::string_view ENGINE_STATE_APPLY_FORMATTING = "applyFormatting";

// Everything the engine keeps between key presses and between launches: the current equation, the
// memory, the second-function and angle modes, a few display settings and the time of the last
// change. The engine owns one and replaces it wholesale (QVAbacor::setEngineState); the host
// archives it; the watch receives its archive; operators read its angle mode.
//
// Its archive is a keyed archive of class "QVAbacorState" with the eleven ENGINE_STATE_ keys;
// states of older versions were stored as a plain dictionary of the same keys (initWithDictionary).
// Reading either checks the type of every key. Main thread only. Only initWithCoder fails; the
// getters and setters cannot.
class ABACOR_EXPORT QVAbacorState : public Foundation::Object, public Foundation::Coding {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view className = "QVAbacorState";
    // The version of the state format that new states carry.
    static constexpr std::int64_t currentVersionNumber = 1;

    // The defaults: no equation (the engine gives it one), an empty memory, no second mode,
    // radians, the locale's default separator, 1970-01-01, version 1, 0 places, 0 and 8 fraction
    // digits, formatting off.
    static std::shared_ptr<QVAbacorState> create();
    explicit QVAbacorState(Token);

    // "." when the current locale's decimal separator is exactly ".", otherwise ",".
    static std::string defaultDecimalSeparator();

    const std::shared_ptr<QVCalculatorEquation>& currentEquation() const { return m_currentEquation; }
    void setCurrentEquation(std::shared_ptr<QVCalculatorEquation> equation);
    // The memory; it holds a value exactly when it is read-only.
    const std::shared_ptr<QVCalculatorOperatorNumberInput>& memoryNumberInput() const
    {
        return m_memoryNumberInput;
    }
    void setMemoryNumberInput(std::shared_ptr<QVCalculatorOperatorNumberInput> memory);

    bool isSecondModeEnabled() const { return m_secondModeIsEnabled; }
    void toggleSecondMode() { m_secondModeIsEnabled = !m_secondModeIsEnabled; }
    // Degrees when true, radians (the default) when false.
    bool isDegModeEnabled() const { return m_degModeEnabled; }
    void setDegModeEnabled(bool enabled) { m_degModeEnabled = enabled; }
    // Stored and archived only; the text helper keeps its own separator.
    const std::string& decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(std::string separator) { m_decimalSeparator = std::move(separator); }
    // None only for a state read without "stateLastUpdate".
    const std::optional<Foundation::Date>& lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(std::optional<Foundation::Date> date) { m_lastUpdate = date; }
    // The format version as read; none when the archive had none.
    const std::optional<Foundation::Number>& versionNumber() const { return m_versionNumber; }
    std::int64_t numberOfDecimalPlaces() const { return m_numberOfDecimalPlaces; }
    // Also sets the current equation's places.
    void setNumberOfDecimalPlaces(std::int64_t places);
    std::int64_t minimumFractionDigits() const { return m_minimumFractionDigits; }
    void setMinimumFractionDigits(std::int64_t digits) { m_minimumFractionDigits = digits; }
    std::int64_t maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(std::int64_t digits) { m_maximumFractionDigits = digits; }
    // When true the equation rounds its result to numberOfDecimalPlaces.
    bool shouldApplyFormatting() const { return m_applyFormatting; }
    void setApplyFormatting(bool apply) { m_applyFormatting = apply; }
    void setShouldApplyFormatting(bool apply) { m_applyFormatting = apply; }

    // The version is missing, or its integer value is 0 or below.
    bool isEngineStateInvalidated() const;
    // This state's lastUpdate is strictly later than the other's. A missing date counts as the
    // default, 1970-01-01, on either side.
    bool isMoreRecentThanState(const QVAbacorState& other) const;

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    // The eleven keys: the equation and the memory as objects (absent as nil), the modes and
    // applyFormatting as boolean number objects, the separator, the date and the version as objects,
    // the three integers inline. Writing cannot fail, but a separator holding a NUL character makes
    // the archiver's archivedData throw its error (coderInvalidValue).
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // The same keys. A missing equation or memory is a fresh empty one; the modes and
    // applyFormatting are the boolean value of a number object (absent: false); the integers absent
    // are 0 (so a missing "maximumFractionDigits" reads 0); an absent or empty separator is the
    // default one; the version stays absent when absent. A key of another type is an error: the
    // unarchiver's thrown Foundation::Error (coderReadCorrupt), as is a damaged equation or memory.
    static std::shared_ptr<QVAbacorState> initWithCoder(Foundation::KeyedUnarchiver& coder);
    // The plain dictionary of older versions. Entries of the wrong type read as absent, except that
    // the modes, applyFormatting and "numberOfDecimalPlaces" also take a text holding a number (or
    // YES/NO), read as the platform reads text; the fraction digits are taken only from numbers,
    // else 0 and 6. Never fails: an equation entry that is none gives a fresh empty one.
    static std::shared_ptr<QVAbacorState> initWithDictionary(
        const Foundation::ArchiveValue::Dictionary& dictionary);

    // The classes a state archive holds (the state, the equation, number items, every operator and
    // parenthesis item): the allow-list for reading one from outside.
    static const Foundation::ArchiveClassSet& archiveClasses();

private:
    std::shared_ptr<QVCalculatorEquation> m_currentEquation;
    std::shared_ptr<QVCalculatorOperatorNumberInput> m_memoryNumberInput;
    bool m_secondModeIsEnabled = false;
    bool m_degModeEnabled = false;
    std::string m_decimalSeparator;
    std::optional<Foundation::Date> m_lastUpdate = Foundation::Date::fromTimeIntervalSince1970(0);
    std::optional<Foundation::Number> m_versionNumber = Foundation::Number(currentVersionNumber);
    std::int64_t m_numberOfDecimalPlaces = 0;
    std::int64_t m_minimumFractionDigits = 0;
    std::int64_t m_maximumFractionDigits = 8;
    bool m_applyFormatting = false;
};

} // namespace Abacor
