#pragma once

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Files/URL.h"

#include <memory>

namespace Foundation {

// A URL as the platform's keyed archives hold it: an object of class "NSURL" with no base ("NS.base"
// nil) and its text under "NS.relative". The class is in the process-wide archive class registry.
class ArchivedURL final : public Coding {
public:
    explicit ArchivedURL(URL url)
        : m_url(std::move(url))
    { }

    const URL& url() const noexcept { return m_url; }

    static const ArchiveClass& archiveClass();
    const ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    // Null (nil) for a URL relative to a base, or text that is no URL.
    static std::shared_ptr<ArchivedURL> initWithCoder(KeyedUnarchiver& coder);

private:
    URL m_url;
};

} // namespace Foundation
