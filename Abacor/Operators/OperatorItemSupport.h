#pragma once

// Pieces every operator and parenthesis class shares: its equation text, and its registration under
// its run-time name with the archive class registry and the run-time class table.

#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <string>

namespace Abacor {

// The item's text from the calculator text helper; empty when it gives none (or is not installed).
std::string operatorEquationText(const EquationItem& item);
// The same appended to `text`.
void appendOperatorEquationText(const EquationItem& item, std::string& text);

// Registers T under T::className, so archives of equations can restore it and hosts find it by
// name. Called once per class at load time.
template<class T> bool registerOperatorClass()
{
    Foundation::ArchiveClassRegistry::shared().registerClass<T>();
    Foundation::RuntimeClass::registerClass(std::string(T::className), [] { return T::create(); });
    return true;
}

} // namespace Abacor
