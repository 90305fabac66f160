/*
 * Converts a property-list value to the bytes of a one-entry dictionary and back, on behalf of the
 * header's templates for primitives. Exceptions from the coder are caught in both directions and
 * become an empty optional. A failed write is also told to the assertion hook, while bytes that
 * cannot be read are quietly no value.
 */
#include "QVFrameworkCoreLogic/Keychain/KeychainValueCoding.h"

#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include <utility>

namespace QVFrameworkCoreLogic::KeychainValueCodingDetail {

namespace {

Foundation::Data write(Foundation::PropertyList value)
{
    Foundation::PropertyList::Dictionary dictionary;
    dictionary.emplace("v", std::move(value));
    return Foundation::PropertyListSerialization::data(Foundation::PropertyList(std::move(dictionary)));
}

} // namespace

void reportEncodingFailure(const std::exception& error)
{
    OrvaneContracts::AssertionCoordinator::assertionFailure(std::string("Failed to encode: ") + error.what(),
        "QVFrameworkCoreLogic/Keychain/KeychainValueCoding.cpp", __LINE__);
}

std::optional<Foundation::Data> wrap(const Foundation::PropertyList& value)
{
    try {
        return write(value);
    } catch (const Foundation::Error& error) {
        // The library's dates stop at 1933 and 2068; other dates keep their value as a real.
        if (auto date = value.date()) {
            // An exception thrown inside a handler is not caught by the handlers beside it, so the
            // second write needs its own try.
            try {
                return write(Foundation::PropertyList(date->timeIntervalSinceReferenceDate()));
            } catch (const std::exception& realError) {
                reportEncodingFailure(realError);
                return std::nullopt;
            }
        }
        reportEncodingFailure(error);
        return std::nullopt;
    } catch (const std::exception& error) {
        reportEncodingFailure(error);
        return std::nullopt;
    }
}

std::optional<Foundation::PropertyList> unwrap(const Foundation::Data& data)
{
    try {
        auto tree = Foundation::PropertyListSerialization::propertyList(data);
        const auto* value = tree.find("v");
        // Bytes that parse but hold no "v" entry are treated like bytes that do not parse.
        if (!value)
            return std::nullopt;
        return *value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace QVFrameworkCoreLogic::KeychainValueCodingDetail
