#pragma once

#include <compare>

namespace Foundation {

// A point in time: seconds (with fraction) since the platform's reference date, 2001-01-01 00:00:00 UTC.
class Date {
public:
    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double timeIntervalSinceReferenceDate)
        : m_seconds(timeIntervalSinceReferenceDate)
    { }

    // The current wall-clock time.
    static Date now();
    // The wall-clock time as of the kernel's last tick (a few milliseconds behind at most, never
    // ahead), read without asking the clock hardware: a fraction of now()'s cost where a stamp is
    // taken very often and needs no finer order than that.
    static Date coarseNow();
    static constexpr Date fromTimeIntervalSince1970(double seconds)
    {
        return Date(seconds - timeIntervalBetween1970AndReferenceDate);
    }
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }

    constexpr double timeIntervalSinceReferenceDate() const { return m_seconds; }
    constexpr double timeIntervalSince1970() const
    {
        return m_seconds + timeIntervalBetween1970AndReferenceDate;
    }
    constexpr double timeIntervalSince(Date other) const { return m_seconds - other.m_seconds; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(m_seconds + seconds); }

    // clang-tidy 14 takes the 0 of the comparison the compiler writes for a double for a null pointer.
    constexpr auto operator<=>(const Date&) const = default; // NOLINT(modernize-use-nullptr)

private:
    double m_seconds = 0;
};

} // namespace Foundation
