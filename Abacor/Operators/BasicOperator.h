#pragma once

#include "Abacor/Operators/OperatorItemSupport.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Platform/Foundation/Coding/Coding.h"

#include <memory>
#include <string>

namespace Foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace Foundation

namespace Abacor {

// What the stateless operator classes share. Derived names its run-time name (`className`, which
// is also its archived class name) and answers its constant properties and performWith. Its
// objects archive nothing but their class, copy into a new object made like `create()`, and are
// equal to every object of their class.
template<class Derived> class BasicOperator : public Operator {
public:
    static std::shared_ptr<Derived> create() { return std::make_shared<Derived>(); }

    std::string equationDisplayText() const override { return operatorEquationText(*this); }
    void appendEquationDisplayText(std::string& text) const override
    {
        appendOperatorEquationText(*this, text);
    }
    bool stopFormulaSolvingAfterPerforming() const override { return false; }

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
    // Reads nothing: any archive of the class gives a new object.
    static std::shared_ptr<Derived> initWithCoder(Foundation::KeyedUnarchiver&) { return Derived::create(); }
};

} // namespace Abacor
