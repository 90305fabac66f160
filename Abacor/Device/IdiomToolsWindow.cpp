/*
 * Instantiates the window facts once, matching the header's extern template.
 */
#include "Abacor/Device/IdiomToolsWindow.h"

#include "QVFrameworkCoreLogic/Device/IdiomToolsWindowImplementation.h"

template class QVFrameworkCoreLogic::BasicIdiomToolsWindow<Orvane::AbacorFrameworkModule>;
