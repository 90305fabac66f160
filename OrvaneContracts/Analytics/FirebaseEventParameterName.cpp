/*
 * Gives each Firebase name its text and a hash that agrees with its equality.
 */
#include "OrvaneContracts/Analytics/FirebaseEventParameterName.h"

#include "OrvaneContracts/Analytics/CaseHashing.h"

namespace OrvaneContracts {

// For custom the view points into this object, so it must not outlive the name or a change to it;
// the other cases return literals.
std::string_view FirebaseEventParameterName::text() const noexcept
{
    switch (m_case) {
    case Case::custom:
        return m_customText;
    case Case::achievementID:
        return "achievementID";
    case Case::campaign:
        return "campaign";
    case Case::content:
        return "content";
    case Case::contentType:
        return "contentType";
    case Case::destination:
        return "destination";
    case Case::flightNumber:
        return "flightNumber";
    case Case::listIndex:
        return "listIndex";
    case Case::locationID:
        return "locationID";
    case Case::origin:
        return "origin";
    case Case::price:
        return "price";
    case Case::searchTerm:
        return "searchTerm";
    case Case::endDate:
        return "endDate";
    case Case::startDate:
        return "startDate";
    }
    return {};
}

} // namespace OrvaneContracts

std::size_t std::hash<OrvaneContracts::FirebaseEventParameterName>::operator()(
    const OrvaneContracts::FirebaseEventParameterName& name) const noexcept
{
    using Case = OrvaneContracts::FirebaseEventParameterName::Case;
    // Named cases hash by position alone, as their stored text is empty. So custom("price") hashes
    // position 0 with "price", while price() hashes position 10 with no text.
    return OrvaneContracts::Detail::hashCase(static_cast<std::size_t>(name.case_()),
        name.case_() == Case::custom ? name.text() : std::string_view());
}
