#pragma once

#include <cstdint>
#include <optional>

namespace Foundation {

// Calendar fields, each present or not. Months and days count from 1; `weekday` is 1 for Sunday.
// As amounts (Calendar::dateByAdding) every field may be negative.
struct DateComponents {
    std::optional<std::int64_t> era {};
    std::optional<std::int64_t> year {};
    std::optional<std::int64_t> month {};
    std::optional<std::int64_t> day {};
    std::optional<std::int64_t> hour {};
    std::optional<std::int64_t> minute {};
    std::optional<std::int64_t> second {};
    std::optional<std::int64_t> weekday {};
    std::optional<std::int64_t> weekdayOrdinal {};
    std::optional<std::int64_t> weekOfMonth {};
    std::optional<std::int64_t> weekOfYear {};
    std::optional<std::int64_t> yearForWeekOfYear {};

    bool operator==(const DateComponents&) const = default;
};

} // namespace Foundation
