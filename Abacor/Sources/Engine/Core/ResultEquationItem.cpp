/*
 * Enters the "=" item in the archive and run-time class registries under one class name, and lets
 * creating, copying and decoding all end in create().
 */
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace Abacor {

namespace {

// Registration happens while static objects are initialized; the bool only gives the lambda
// something to initialize.
[[maybe_unused]] const bool s_resultEquationItemArchiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<ResultEquationItem>();
    return true;
}();

const Foundation::RuntimeClassRegistration s_resultEquationItemRuntimeClass(
    std::string(ResultEquationItem::className), [] { return ResultEquationItem::create(); });

} // namespace

std::shared_ptr<ResultEquationItem> ResultEquationItem::create()
{
    return std::make_shared<ResultEquationItem>(Token {});
}

std::shared_ptr<EquationItem> ResultEquationItem::copyWithZone() const
{
    // The class adds no fields, so there is nothing to carry over to the copy.
    return create();
}

const Foundation::ArchiveClass& ResultEquationItem::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass { std::string(className) };
    // Static, so that the returned reference outlives the call.
    return archiveClass;
}

void ResultEquationItem::encodeWithCoder(Foundation::KeyedArchiver&) const
{ }

std::shared_ptr<ResultEquationItem> ResultEquationItem::initWithCoder(Foundation::KeyedUnarchiver&)
{
    return create();
}

} // namespace Abacor
