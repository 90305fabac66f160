#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QVFrameworkCoreLogic {

// The cache controller's account of the back-store work it has queued: which keys, groups or whole
// wipes each queued operation touches, by sequence number, and how far the serial queue has got.
//
// Reads run beside the queue without waiting for it. A read of the back store takes a ticket before
// it looks, and before it returns or caches what it found asks `isCurrent`: the row counts only when
// every operation issued for its key, its group and the whole store had already run when the read
// began. So a row that a queued removal or wipe is about to delete, or that a queued write is about
// to replace, is never handed out or put back into memory, however the threads interleave.
//
// The ledger also remembers what the back store did not take (a full disk, a failing device): a key
// whose removal, or whose replacement, left an older row behind is stale, and so is every row of a
// group or of the whole store whose wipe failed, unless written again since. A read never hands out or
// caches a stale row, so within the process nothing removed or replaced comes back, whatever the disk
// did; a stale mark goes once a later operation on the key is taken or the row is removed after all.
//
// Not synchronised: the controller uses it only under its memory lock, so that marking an operation,
// changing memory and queueing the work are one step.
class CacheWriteLedger {
public:
    using Sequence = std::uint64_t;

    struct ReadTicket {
        // Every operation up to this one had run when the read began.
        Sequence completedAtStart = 0;
    };

    // Marks a new operation on the key, on every row of the group (exactly that group: "" is a group
    // of its own), or on the whole store, and gives its sequence number. Operations must run in the
    // order of their numbers.
    Sequence issueForKey(std::string_view key);
    Sequence issueForGroup(std::string_view group);
    Sequence issueForAll();
    // The operation of that number (and so every earlier one) has run.
    void completed(Sequence sequence);

    // The back store did not take the operation `sequence` on the key: the row it holds for the key
    // (if any) is stale.
    void keyNotTaken(std::string_view key, Sequence sequence);
    // The wipe `sequence` of the group (or of the whole store) was not taken, and its rows could not
    // be listed to be marked one by one: every row of it not written again since is stale for good.
    void groupNotTaken(std::string_view group, Sequence sequence);
    void allNotTaken(Sequence sequence);
    // The back store took the operation `sequence` on the key (a write, or a removal that the key's
    // stale row went with): what it holds for the key is current again.
    void keyTaken(std::string_view key, Sequence sequence);
    // Whether the key's row is stale (a later read would find a value removed or replaced).
    bool isStale(std::string_view key, const std::optional<std::string>& group) const;
    // Stale keys, oldest first (to be removed once the disk takes it).
    std::vector<std::string> staleKeys() const;

    ReadTicket beginRead();
    void endRead(const ReadTicket& ticket);
    // Whether a row of the key (in the group, when it has one) read under the ticket is still what
    // the back store holds for it once the queue has run.
    bool isCurrent(
        const ReadTicket& ticket, std::string_view key, const std::optional<std::string>& group) const;

    Sequence lastIssued() const noexcept { return m_issued; }
    Sequence lastCompleted() const noexcept { return m_completed; }
    // Marks still kept (for tests: they are dropped once no read can need them).
    std::size_t markCount() const noexcept { return m_keyMarks.size() + m_groupMarks.size(); }
    std::size_t staleKeyCount() const noexcept { return m_staleKeys.size(); }

private:
    enum class Scope { key, group };
    struct Issued {
        Sequence sequence;
        Scope scope;
        std::string name;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view> {}(text);
        }
    };

    // Drops the marks that no running or later read can need: operations that have run and were
    // issued before the oldest running read began.
    void prune();

    Sequence m_issued = 0;
    Sequence m_completed = 0;
    Sequence m_allMark = 0;
    std::unordered_map<std::string, Sequence, StringHash, std::equal_to<>> m_keyMarks;
    std::map<std::string, Sequence, std::less<>> m_groupMarks;
    // Marks in the order issued, which is the order of their numbers.
    std::deque<Issued> m_history;
    // The tickets of running reads, by their start, with how many share each.
    std::map<Sequence, std::size_t> m_reads;
    // What the back store did not take: stale keys with the operation that left them stale, groups
    // and the whole store with their failed wipe, and (while such a wipe mark stands) the last
    // operation taken for each key.
    std::unordered_map<std::string, Sequence, StringHash, std::equal_to<>> m_staleKeys;
    std::map<std::string, Sequence, std::less<>> m_staleGroups;
    Sequence m_staleAll = 0;
    std::unordered_map<std::string, Sequence, StringHash, std::equal_to<>> m_takenSinceStaleWipe;
};

} // namespace QVFrameworkCoreLogic
