/*
 * Decides whether a row read from the back store may still be used while queued operations run
 * beside the read. Issuing an operation takes the next number as the newest mark for its name. A
 * read's ticket holds the number completed when it began, and a newer mark refuses the row.
 * Failures go into separate stale marks, which isCurrent consults first. Completing an operation
 * or ending the oldest read lets prune drop marks that can no longer decide anything.
 */
#include "QVFrameworkCoreLogic/Cache/CacheWriteLedger.h"

#include <algorithm>

namespace QVFrameworkCoreLogic {

CacheWriteLedger::Sequence CacheWriteLedger::issueForKey(std::string_view key)
{
    Sequence sequence = ++m_issued;
    auto found = m_keyMarks.find(key);
    if (found == m_keyMarks.end())
        m_keyMarks.emplace(std::string(key), sequence);
    else
        found->second = sequence;
    // The mark map keeps just the newest number per name, so this history supplies the issue order
    // that prune walks.
    m_history.push_back({ sequence, Scope::key, std::string(key) });
    return sequence;
}

CacheWriteLedger::Sequence CacheWriteLedger::issueForGroup(std::string_view group)
{
    Sequence sequence = ++m_issued;
    auto found = m_groupMarks.find(group);
    if (found == m_groupMarks.end())
        m_groupMarks.emplace(std::string(group), sequence);
    else
        found->second = sequence;
    m_history.push_back({ sequence, Scope::group, std::string(group) });
    return sequence;
}

CacheWriteLedger::Sequence CacheWriteLedger::issueForAll()
{
    // One number is enough for the whole store: only the latest wipe matters.
    m_allMark = ++m_issued;
    // Not put into the history, so prune never drops it; once it has completed, new tickets start
    // at or above it and are not refused by it.
    return m_allMark;
}

void CacheWriteLedger::completed(Sequence sequence)
{
    m_completed = std::max(m_completed, sequence);
    prune();
}

CacheWriteLedger::ReadTicket CacheWriteLedger::beginRead()
{
    ReadTicket ticket { m_completed };
    ++m_reads[ticket.completedAtStart];
    return ticket;
}

void CacheWriteLedger::endRead(const ReadTicket& ticket)
{
    auto found = m_reads.find(ticket.completedAtStart);
    if (found == m_reads.end())
        return;
    if (--found->second == 0) {
        // Worked out before the erase, which invalidates the iterator. Only the oldest start holds
        // back the horizon, so ending a later read frees nothing.
        bool wasOldest = found == m_reads.begin();
        m_reads.erase(found);
        if (wasOldest)
            prune();
    }
}

namespace {

// The name's mark is at least `sequence` (made when missing).
template<class Marks> void raise(Marks& marks, std::string_view name, CacheWriteLedger::Sequence sequence)
{
    auto found = marks.find(name);
    if (found == marks.end())
        marks.emplace(std::string(name), sequence);
    else
        found->second = std::max(found->second, sequence);
}

} // namespace

void CacheWriteLedger::keyNotTaken(std::string_view key, Sequence sequence)
{
    raise(m_staleKeys, key, sequence);
}

void CacheWriteLedger::groupNotTaken(std::string_view group, Sequence sequence)
{
    raise(m_staleGroups, group, sequence);
}

void CacheWriteLedger::allNotTaken(Sequence sequence)
{
    m_staleAll = std::max(m_staleAll, sequence);
}

void CacheWriteLedger::keyTaken(std::string_view key, Sequence sequence)
{
    // A failure newer than this operation keeps its mark: with the key stale at 8, a report that 6
    // was taken leaves it stale.
    if (auto found = m_staleKeys.find(key); found != m_staleKeys.end() && found->second <= sequence)
        m_staleKeys.erase(found);
    if (m_staleAll != 0 || !m_staleGroups.empty())
        raise(m_takenSinceStaleWipe, key, sequence);
}

bool CacheWriteLedger::isStale(std::string_view key, const std::optional<std::string>& group) const
{
    if (m_staleKeys.contains(key))
        return true;
    if (m_staleAll == 0 && m_staleGroups.empty())
        return false;
    auto taken = m_takenSinceStaleWipe.find(key);
    // No entry counts as 0, below every issued number. With a wipe failed at 7, a key taken at 9
    // is fresh and one without an entry is stale.
    Sequence takenAt = taken == m_takenSinceStaleWipe.end() ? 0 : taken->second;
    if (m_staleAll > takenAt)
        return true;
    if (!group)
        return false;
    auto wipe = m_staleGroups.find(*group);
    return wipe != m_staleGroups.end() && wipe->second > takenAt;
}

std::vector<std::string> CacheWriteLedger::staleKeys() const
{
    std::vector<std::pair<Sequence, std::string>> ordered;
    ordered.reserve(m_staleKeys.size());
    for (const auto& [key, sequence] : m_staleKeys)
        ordered.emplace_back(sequence, key);
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> keys;
    keys.reserve(ordered.size());
    for (auto& entry : ordered)
        keys.push_back(std::move(entry.second));
    return keys;
}

bool CacheWriteLedger::isCurrent(
    const ReadTicket& ticket, std::string_view key, const std::optional<std::string>& group) const
{
    if (isStale(key, group))
        return false;
    // If 1 had completed when the read began, a key mark of 3 refuses the row even after 3 has
    // run; a read begun afterwards holds 3 and passes.
    Sequence since = ticket.completedAtStart;
    if (m_allMark > since)
        return false;
    if (auto found = m_keyMarks.find(key); found != m_keyMarks.end() && found->second > since)
        return false;
    if (group) {
        if (auto found = m_groupMarks.find(*group); found != m_groupMarks.end() && found->second > since)
            return false;
    }
    return true;
}

void CacheWriteLedger::prune()
{
    // No running or later ticket starts below this horizon, so marks up to it cannot refuse a
    // read. With 5 completed and the oldest read at 3, entries up to 3 go while 4 and 5 stay.
    Sequence horizon = m_reads.empty() ? m_completed : std::min(m_completed, m_reads.begin()->first);
    while (!m_history.empty() && m_history.front().sequence <= horizon) {
        const Issued& issued = m_history.front();
        // A later operation on the same name keeps its own, newer mark.
        if (issued.scope == Scope::key) {
            auto found = m_keyMarks.find(issued.name);
            if (found != m_keyMarks.end() && found->second == issued.sequence)
                m_keyMarks.erase(found);
        } else {
            auto found = m_groupMarks.find(issued.name);
            if (found != m_groupMarks.end() && found->second == issued.sequence)
                m_groupMarks.erase(found);
        }
        m_history.pop_front();
    }
}

} // namespace QVFrameworkCoreLogic
