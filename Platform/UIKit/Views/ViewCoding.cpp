#include "Platform/UIKit/Views/ViewCoding.h"

#include "Platform/Swift/FatalError.h"

namespace UIKit {

void initWithCoderNotImplemented()
{
    Swift::fatalError("init(coder:) has not been implemented");
}

} // namespace UIKit
