#pragma once

#include "Abacor/AbacorExport.h"

namespace Abacor {

// The framework's own marker of registrable services (its container is its own, older design).
class ABACOR_EXPORT Service {
public:
    virtual ~Service() = default;

protected:
    Service() = default;
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;
};

} // namespace Abacor
