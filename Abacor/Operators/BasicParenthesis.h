#pragma once

#include "Abacor/Operators/OperatorItemSupport.h"
#include "Abacor/Sources/Engine/Core/Parenthesis.h"
#include "Platform/Foundation/Coding/Coding.h"

#include <memory>
#include <string>

namespace Foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace Foundation

namespace Abacor {

// What the two parenthesis classes share; they behave as the stateless operators do (archive only
// their class, copy into a new object, equal to every object of their class) but are no operators.
template<class Derived> class BasicParenthesis : public Parenthesis {
public:
    static std::shared_ptr<Derived> create() { return std::make_shared<Derived>(); }

    std::string equationDisplayText() const override { return operatorEquationText(*this); }
    void appendEquationDisplayText(std::string& text) const override
    {
        appendOperatorEquationText(*this, text);
    }

    std::shared_ptr<EquationItem> copyWithZone() const override { return Derived::create(); }
    bool isEqual(const EquationItem* other) const override
    {
        return dynamic_cast<const Derived*>(other) != nullptr;
    }

    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass { std::string(Derived::className) };
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver&) const override { }
    static std::shared_ptr<Derived> initWithCoder(Foundation::KeyedUnarchiver&) { return Derived::create(); }
};

} // namespace Abacor
