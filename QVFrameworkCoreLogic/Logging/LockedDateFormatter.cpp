/*
 * Puts one mutex around each read of the formatter; the constructor sets the pattern without it,
 * as no other thread has the object yet.
 */
#include "QVFrameworkCoreLogic/Logging/LockedDateFormatter.h"

namespace QVFrameworkCoreLogic {

LockedDateFormatter::LockedDateFormatter(std::string pattern)
{
    m_formatter.setDateFormat(std::move(pattern));
}

std::string LockedDateFormatter::string(Foundation::Date date) const
{
    std::lock_guard guard(m_lock);
    return m_formatter.string(date);
}

std::string LockedDateFormatter::dateFormat() const
{
    std::lock_guard guard(m_lock);
    return m_formatter.dateFormat();
}

} // namespace QVFrameworkCoreLogic
