/*
 * Checks the two values a service is looked up by: the type token ServiceType and the identifier
 * key path. Both are compared and hashed, so the tests try them directly and as unordered_set
 * members. The token must also turn a stored Service pointer into the right interface pointer,
 * which is tested with a class that has two interfaces over one virtual base.
 */
#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "OrvaneContracts/Services/ServiceType.h"

#include <gtest/gtest.h>
#include <memory>
#include <unordered_set>

using namespace OrvaneContracts;

namespace Outer::Inner {
class P : public virtual Service { };
class Q : public virtual Service { };
class Both : public P, public Q { };
template<class T> class Box : public virtual Service { };
} // namespace Outer::Inner

namespace {
class Local : public virtual Service { };
inline constexpr ServiceIdentifier::Property first { "first", "same" };
inline constexpr ServiceIdentifier::Property second { "second", "same" };
// The default property made again, as a second library (or a copy of the constant) has it.
inline constexpr ServiceIdentifier::Property defaultAgain { "default", "default" };
// Yields the default's text under another name.
inline constexpr ServiceIdentifier::Property alsoDefault { "alsoDefault", "default" };
} // namespace

TEST(ServiceType, NamesAreTheTypesOwnAndFullNames)
{
    struct Case {
        ServiceType type;
        const char* name;
        const char* fullName;
    };
    // The const row expects the same names as the plain one. For a template, name() drops the
    // namespaces of Box itself but keeps those of its argument.
    const Case cases[] = {
        { ServiceType::of<Outer::Inner::P>(), "P", "Outer::Inner::P" },
        { ServiceType::of<const Outer::Inner::P>(), "P", "Outer::Inner::P" },
        { ServiceType::of<Local>(), "Local", "(anonymous namespace)::Local" },
        { ServiceType::of<Outer::Inner::Box<Outer::Inner::P>>(), "Box<Outer::Inner::P>",
            "Outer::Inner::Box<Outer::Inner::P>" },
        { ServiceType::of<Service>(), "Service", "OrvaneContracts::Service" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.fullName);
        EXPECT_EQ(test.type.name(), test.name);
        EXPECT_EQ(test.type.fullName(), test.fullName);
    }
}

TEST(ServiceType, EqualExactlyForTheSameType)
{
    EXPECT_EQ(ServiceType::of<Outer::Inner::P>(), ServiceType::of<Outer::Inner::P>());
    EXPECT_FALSE(ServiceType::of<Outer::Inner::P>() == ServiceType::of<Outer::Inner::Q>());
    // Three entries, two types: the set ends with 2 only if equal tokens also hash alike.
    std::unordered_set<ServiceType> types { ServiceType::of<Outer::Inner::P>(),
        ServiceType::of<Outer::Inner::P>(), ServiceType::of<Outer::Inner::Q>() };
    EXPECT_EQ(types.size(), 2u);
}

TEST(ServiceType, CastsOneStoredInstanceToEachInterfaceItServes)
{
    auto both = std::make_shared<Outer::Inner::Both>();
    std::shared_ptr<Service> stored = both;
    // cast gives a type-erased pointer, so static_pointer_cast is right only if the address
    // already is that of the requested subobject. P and Q are separate bases of Both, so each
    // needs its own address.
    auto asP = std::static_pointer_cast<Outer::Inner::P>(ServiceType::of<Outer::Inner::P>().cast(stored));
    auto asQ = std::static_pointer_cast<Outer::Inner::Q>(ServiceType::of<Outer::Inner::Q>().cast(stored));
    EXPECT_EQ(asP.get(), static_cast<Outer::Inner::P*>(both.get()));
    EXPECT_EQ(asQ.get(), static_cast<Outer::Inner::Q*>(both.get()));
    EXPECT_EQ(asP.use_count(), both.use_count()) << "the casts share the instance's ownership";
    EXPECT_EQ(ServiceType::of<Local>().cast(stored), nullptr);
}

TEST(ServiceIdentifier, IdentifiersCompareByTheirPropertyNotItsText)
{
    ServiceIdentifier::KeyPath defaultIdentifier = ServiceIdentifier::default_;
    EXPECT_EQ(defaultIdentifier.value(), "default");
    EXPECT_EQ(defaultIdentifier.description(), "\\ServiceIdentifier.default");
    EXPECT_EQ(defaultIdentifier, ServiceIdentifier::KeyPath(ServiceIdentifier::default_));
    // first and second share the text "same" but are named differently, so they stay distinct
    // keys: the set of first, second, first holds 2.
    EXPECT_NE(ServiceIdentifier::KeyPath(first), ServiceIdentifier::KeyPath(second));
    EXPECT_EQ(ServiceIdentifier::KeyPath(first).value(), ServiceIdentifier::KeyPath(second).value());
    std::unordered_set<ServiceIdentifier::KeyPath> identifiers { first, second, first };
    EXPECT_EQ(identifiers.size(), 2u);
}

TEST(ServiceIdentifier, OnePropertyMadeApartIsOneIdentifier)
{
    const ServiceIdentifier::Property copied = ServiceIdentifier::default_;
    const ServiceIdentifier::KeyPath defaultIdentifier = ServiceIdentifier::default_;
    // These are other objects in memory with the same name and text, so equality cannot rest on
    // the address.
    for (ServiceIdentifier::KeyPath same :
        { ServiceIdentifier::KeyPath(defaultAgain), ServiceIdentifier::KeyPath(copied) }) {
        EXPECT_EQ(same, defaultIdentifier);
        EXPECT_EQ(same.hash(), defaultIdentifier.hash());
    }
    EXPECT_NE(ServiceIdentifier::KeyPath(alsoDefault), defaultIdentifier);
    // Three of the four collapse into the default identifier; alsoDefault has its text but another
    // name and stays apart, which leaves 2.
    std::unordered_set<ServiceIdentifier::KeyPath> identifiers { defaultIdentifier, defaultAgain, copied,
        alsoDefault };
    EXPECT_EQ(identifiers.size(), 2u);
}
