/*
 * Maps a URL to and from an object of a keyed archive, holding it as absolute text beside a nil
 * base and reading the same two keys back. A static initializer registers the class at program
 * start-up.
 */
#include "Platform/Foundation/Coding/ArchivedURL.h"

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

namespace Foundation {

const ArchiveClass& ArchivedURL::archiveClass()
{
    static const ArchiveClass archiveClass("NSURL");
    return archiveClass;
}

void ArchivedURL::encodeWithCoder(KeyedArchiver& coder) const
{
    coder.encodeObject(ArchiveValue(), "NS.base");
    coder.encodeString(m_url.absoluteString(), "NS.relative");
}

std::shared_ptr<ArchivedURL> ArchivedURL::initWithCoder(KeyedUnarchiver& coder)
{
    // Only text without a base is restored, so an archived base gives null instead of a URL
    // missing part of its meaning.
    if (!coder.decodeObject("NS.base").isNil())
        return nullptr;
    auto text = coder.decodeString("NS.relative");
    if (!text)
        return nullptr;
    auto url = URL::fromString(*text);
    if (!url)
        return nullptr;
    return std::make_shared<ArchivedURL>(std::move(*url));
}

namespace {

// A platform class: every safe unarchiving may build it.
[[maybe_unused]] const bool s_registered = [] {
    ArchiveClassRegistry::shared().registerClass<ArchivedURL>();
    return true;
}();

} // namespace

} // namespace Foundation
