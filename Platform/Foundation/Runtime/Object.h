#pragma once

namespace Foundation {

// The platform's root class: what classes the host's runtime can reach by name derive from
// (see RuntimeClass). It carries nothing.
class Object {
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

} // namespace Foundation
