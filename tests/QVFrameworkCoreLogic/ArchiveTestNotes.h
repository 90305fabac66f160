/*
 * Gives archiving tests small objects to send through a keyed archiver and back. Encoding a note
 * writes its two members under string keys, and the constructor taking an unarchiver reads the
 * same keys. Each class describes itself through a static descriptor, which the virtual
 * classForCoder returns for the object's dynamic type. A test that decodes by class name has to
 * call registerTestClasses first.
 */
#pragma once

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <memory>
#include <string>

namespace StorageTesting {

// An archivable class of a host, registered in the process-wide class registry.
class Note : public Foundation::Coding {
public:
    Note(std::string title, std::int64_t count)
        : title(std::move(title))
        , count(count)
    { }
    // An archive without a title yields an empty string instead of an error. The keys must stay
    // the same as in encodeWithCoder.
    explicit Note(Foundation::KeyedUnarchiver& coder)
        : title(coder.decodeString("title").value_or(""))
        , count(coder.decodeInteger("count"))
    { }
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("QVTestNote");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeString(title, "title");
        coder.encodeInteger(count, "count");
    }
    bool operator==(const Note& other) const { return title == other.title && count == other.count; }

    std::string title;
    std::int64_t count;
};

// Archived under a class name nothing registers (a class that no longer exists).
class RetiredNote final : public Note {
public:
    using Note::Note;
    // Hides the static of the same name in Note, as statics are not virtual. The classForCoder
    // override below is what makes a RetiredNote held as a Note report this descriptor.
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("QVRetiredNote");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
};

// Another registered class, unrelated to Note.
class Tag final : public Foundation::Coding {
public:
    Tag() = default;
    explicit Tag(Foundation::KeyedUnarchiver&) { }
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("QVTestTag");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver&) const override { }
};

inline void registerTestClasses()
{
    Foundation::ArchiveClassRegistry::shared().registerClass<Note>();
    Foundation::ArchiveClassRegistry::shared().registerClass<Tag>();
}

} // namespace StorageTesting
