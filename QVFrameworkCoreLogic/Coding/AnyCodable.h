#pragma once

#include "Platform/Foundation/Coding/Encoder.h"
#include "QVFrameworkCoreLogic/Coding/PlainTypeName.h"

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace QVFrameworkCoreLogic {

// Any value that is both encodable and decodable, with its type kept: what a heterogeneous
// collection holds. Copies share the (immutable) value.
class AnyCodable {
public:
    template<class T>
    requires(!std::same_as<std::decay_t<T>, AnyCodable>)
        AnyCodable(T value) // NOLINT(google-explicit-constructor): elements are written as themselves
        : m_box(std::make_shared<const Box<T>>(std::move(value)))
    { }

    // The value's own type.
    std::type_index type() const noexcept { return m_box->type(); }
    // The value's plain type name ("Dog").
    std::string typeName() const { return m_box->typeName(); }
    // The value when it is exactly a T; null otherwise.
    template<class T> const T* get() const noexcept
    {
        if (type() != std::type_index(typeid(T)))
            return nullptr;
        return &static_cast<const Box<T>&>(*m_box).value;
    }

    void encode(Foundation::Encoder& encoder) const { m_box->encode(encoder); }

private:
    struct BaseBox {
        virtual ~BaseBox() = default;
        virtual std::type_index type() const noexcept = 0;
        virtual std::string typeName() const = 0;
        virtual void encode(Foundation::Encoder& encoder) const = 0;
    };
    template<class T> struct Box final : BaseBox {
        explicit Box(T v)
            : value(std::move(v))
        { }
        std::type_index type() const noexcept override { return typeid(T); }
        std::string typeName() const override { return plainTypeName<T>(); }
        void encode(Foundation::Encoder& encoder) const override { encoder.encode(value); }
        T value;
    };

    std::shared_ptr<const BaseBox> m_box;
};

} // namespace QVFrameworkCoreLogic
