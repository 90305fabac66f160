#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace OrvaneContracts {

// Firebase event and parameter names: a free text (`custom`) or one of Firebase's named constants,
// whose text is the case name as spelled here ("achievementID", "searchTerm").
//
// Values are ordered, which fixes the order of a FirebaseEvent's parameters: every `custom` first, by
// text, then the named cases in declaration order. A `custom` whose text equals a case name is not
// that case; when both key one event, the named case comes later and its value is the one logged.
class FirebaseEventParameterName {
public:
    enum class Case {
        custom,
        achievementID,
        campaign,
        content,
        contentType,
        destination,
        flightNumber,
        listIndex,
        locationID,
        origin,
        price,
        searchTerm,
        endDate,
        startDate,
    };

    static FirebaseEventParameterName custom(std::string text)
    {
        return FirebaseEventParameterName(Case::custom, std::move(text));
    }
    static FirebaseEventParameterName achievementID()
    {
        return FirebaseEventParameterName(Case::achievementID);
    }
    static FirebaseEventParameterName campaign() { return FirebaseEventParameterName(Case::campaign); }
    static FirebaseEventParameterName content() { return FirebaseEventParameterName(Case::content); }
    static FirebaseEventParameterName contentType() { return FirebaseEventParameterName(Case::contentType); }
    static FirebaseEventParameterName destination() { return FirebaseEventParameterName(Case::destination); }
    static FirebaseEventParameterName flightNumber()
    {
        return FirebaseEventParameterName(Case::flightNumber);
    }
    static FirebaseEventParameterName listIndex() { return FirebaseEventParameterName(Case::listIndex); }
    static FirebaseEventParameterName locationID() { return FirebaseEventParameterName(Case::locationID); }
    static FirebaseEventParameterName origin() { return FirebaseEventParameterName(Case::origin); }
    static FirebaseEventParameterName price() { return FirebaseEventParameterName(Case::price); }
    static FirebaseEventParameterName searchTerm() { return FirebaseEventParameterName(Case::searchTerm); }
    static FirebaseEventParameterName endDate() { return FirebaseEventParameterName(Case::endDate); }
    static FirebaseEventParameterName startDate() { return FirebaseEventParameterName(Case::startDate); }

    // For switches.
    Case case_() const noexcept { return m_case; }
    // The payload of `custom`, else the case name.
    std::string_view text() const noexcept;

    bool operator==(const FirebaseEventParameterName&) const = default;
    std::strong_ordering operator<=>(const FirebaseEventParameterName&) const = default;

private:
    explicit FirebaseEventParameterName(Case value, std::string text = {})
        : m_case(value)
        , m_customText(std::move(text))
    { }

    // Declared in this order: the defaulted comparisons compare the case first.
    Case m_case;
    std::string m_customText; // empty unless custom
};

} // namespace OrvaneContracts

template<> struct std::hash<OrvaneContracts::FirebaseEventParameterName> {
    std::size_t operator()(const OrvaneContracts::FirebaseEventParameterName& name) const noexcept;
};
