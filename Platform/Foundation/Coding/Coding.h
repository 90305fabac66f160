#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

namespace Foundation {

class KeyedArchiver;
class KeyedUnarchiver;

// The class an object is archived as: the name written into the archive and the names of its
// superclasses, nearest first ("NSObject" last), which the archive records beside it.
struct ArchiveClass {
    explicit ArchiveClass(std::string className, std::vector<std::string> superclasses = { "NSObject" })
        : name(std::move(className))
    {
        classes.reserve(superclasses.size() + 1);
        classes.push_back(name);
        for (auto& superclass : superclasses)
            classes.push_back(std::move(superclass));
    }

    std::string name;
    // The name, then the superclasses: the archive's "$classes".
    std::vector<std::string> classes;
};

// An object that archives itself by key (the platform's keyed coding).
//
// An archivable class derives from Coding and provides:
//   static const ArchiveClass& archiveClass();           its archived name and superclasses
//   const ArchiveClass& classForCoder() const override;  usually `return archiveClass();`
//   void encodeWithCoder(KeyedArchiver&) const override; writes its keys
// and one decoding path, found by ArchiveClassSet::add and ArchiveClassRegistry::registerClass:
//   static std::shared_ptr<T> initWithCoder(KeyedUnarchiver&);  null when the archive gives no object
// or a constructor T(KeyedUnarchiver&). Decoding reads each key with the type it must have; a key of
// another type is an error (Foundation::Error), which ends the whole unarchiving.
class Coding {
public:
    virtual ~Coding() = default;
    virtual const ArchiveClass& classForCoder() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

template<typename T>
concept DecodableByInitWithCoder = requires(KeyedUnarchiver& coder)
{
    {
        T::initWithCoder(coder)
        } -> std::convertible_to<std::shared_ptr<T>>;
};

template<typename T>
concept ArchivableClass = std::derived_from<T, Coding> && requires
{
    {
        T::archiveClass()
        } -> std::convertible_to<const ArchiveClass&>;
} &&(DecodableByInitWithCoder<T> || std::constructible_from<T, KeyedUnarchiver&>);

} // namespace Foundation
