#include "Platform/Foundation/Encoder.h"

#include <map>
#include <variant>

namespace Foundation {

// One value of the tree being coded. Containers own their children through pointers, so a container
// handed out earlier stays valid while its parent grows.
struct EncodingNode {
    using Entries = std::map<std::string, std::unique_ptr<EncodingNode>, std::less<>>;
    using Elements = std::vector<std::unique_ptr<EncodingNode>>;
    std::variant<std::monostate, PropertyList, Entries, Elements> content;

    Entries& entries()
    {
        if (!std::holds_alternative<Entries>(content))
            content = Entries();
        return std::get<Entries>(content);
    }
    Elements& elements()
    {
        if (!std::holds_alternative<Elements>(content))
            content = Elements();
        return std::get<Elements>(content);
    }

    PropertyList build() const
    {
        if (auto* value = std::get_if<PropertyList>(&content))
            return *value;
        if (auto* children = std::get_if<Elements>(&content)) {
            PropertyList::Array items;
            items.reserve(children->size());
            for (const auto& child : *children)
                items.push_back(child->build());
            return items;
        }
        PropertyList::Dictionary entries;
        if (auto* children = std::get_if<Entries>(&content)) {
            for (const auto& [key, child] : *children)
                entries.emplace(key, child->build());
        }
        // A value that coded nothing inside a container is an empty dictionary.
        return entries;
    }
};

namespace {

std::vector<std::string> extended(const std::vector<std::string>& path, std::string component)
{
    std::vector<std::string> result = path;
    result.push_back(std::move(component));
    return result;
}

} // namespace

KeyedEncodingContainer Encoder::container()
{
    m_node->entries();
    return KeyedEncodingContainer(m_node, m_codingPath);
}

UnkeyedEncodingContainer Encoder::unkeyedContainer()
{
    m_node->elements();
    return UnkeyedEncodingContainer(m_node, m_codingPath);
}

SingleValueEncodingContainer Encoder::singleValueContainer()
{
    return SingleValueEncodingContainer(m_node);
}

void KeyedEncodingContainer::set(std::string_view key, PropertyList value)
{
    auto node = std::make_unique<EncodingNode>();
    node->content = std::move(value);
    m_node->entries().insert_or_assign(std::string(key), std::move(node));
}

Encoder KeyedEncodingContainer::childEncoder(std::string_view key)
{
    auto node = std::make_unique<EncodingNode>();
    EncodingNode* child = node.get();
    m_node->entries().insert_or_assign(std::string(key), std::move(node));
    return Encoder(child, extended(m_codingPath, std::string(key)));
}

KeyedEncodingContainer KeyedEncodingContainer::nestedContainer(std::string_view key)
{
    return childEncoder(key).container();
}

UnkeyedEncodingContainer KeyedEncodingContainer::nestedUnkeyedContainer(std::string_view key)
{
    return childEncoder(key).unkeyedContainer();
}

void UnkeyedEncodingContainer::append(PropertyList value)
{
    auto node = std::make_unique<EncodingNode>();
    node->content = std::move(value);
    m_node->elements().push_back(std::move(node));
}

Encoder UnkeyedEncodingContainer::childEncoder()
{
    auto& elements = m_node->elements();
    std::string index = "Index " + std::to_string(elements.size());
    elements.push_back(std::make_unique<EncodingNode>());
    return Encoder(elements.back().get(), extended(m_codingPath, std::move(index)));
}

KeyedEncodingContainer UnkeyedEncodingContainer::nestedContainer()
{
    return childEncoder().container();
}

UnkeyedEncodingContainer UnkeyedEncodingContainer::nestedUnkeyedContainer()
{
    return childEncoder().unkeyedContainer();
}

std::size_t UnkeyedEncodingContainer::count() const
{
    return m_node->elements().size();
}

void SingleValueEncodingContainer::set(PropertyList value)
{
    m_node->content = std::move(value);
}

EncodingRoot::EncodingRoot()
    : m_node(std::make_unique<EncodingNode>())
{ }

EncodingRoot::~EncodingRoot() = default;

Encoder EncodingRoot::encoder()
{
    return Encoder(m_node.get(), {});
}

std::optional<PropertyList> EncodingRoot::propertyList() const
{
    if (std::holds_alternative<std::monostate>(m_node->content))
        return std::nullopt;
    return m_node->build();
}

} // namespace Foundation
