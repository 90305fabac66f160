/*
 * Builds the relations from attribute and relation pairs with the UI module's builder, passing it
 * an empty callable.
 */
#include "Abacor/Shared/AnchorLayout.h"

namespace Abacor {

RelationsAround relationsAroundWithDictionaryLiteral(
    std::initializer_list<std::pair<RelationsAround::Attribute, UIKit::LayoutRelation>> elements)
{
    return QVFrameworkCoreUI::RelationsAroundLiteral::build(elements, [] {});
}

} // namespace Abacor
