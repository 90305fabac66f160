#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"

#include <algorithm>

namespace RichMediaNotificationService {

std::chrono::milliseconds MediaDownloadPolicy::transferLimit() const
{
    auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(timeBudget);
    auto reserve = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), budget / 10);
    return std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), budget - reserve);
}

std::chrono::milliseconds MediaDownloadPolicy::connectLimit() const
{
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(10), transferLimit());
}

} // namespace RichMediaNotificationService
