/*
 * Creates new layout unknowns.
 */
#include "Platform/UIKit/Layout/Variable.h"

namespace UIKit::Layout {

// Allocates even for an empty name: the address is the identity.
Variable::Variable(std::string name)
    : m_data(std::make_shared<const Data>(Data { std::move(name) }))
{ }

} // namespace UIKit::Layout
