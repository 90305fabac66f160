/*
 * Builds the errors of a typed lookup; the message is composed once, at creation, and stored
 * beside the case, so what() only hands out a pointer into the object.
 */
#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigError.h"

namespace OrvaneContracts {

KeyedRemoteConfigError::KeyedRemoteConfigError(Case value, std::string description)
    : m_case(std::move(value))
    , m_description(std::move(description))
{ }

KeyedRemoteConfigError KeyedRemoteConfigError::missingValue(std::string key)
{
    // Must come before the move of key below. Key "a" gives missingValue(key: "a").
    std::string description = "missingValue(key: \"" + key + "\")";
    return KeyedRemoteConfigError(MissingValue { std::move(key) }, std::move(description));
}

KeyedRemoteConfigError KeyedRemoteConfigError::decodingFailed(
    std::string key, std::string typeName, std::exception_ptr underlying)
{
    std::string reason;
    try {
        // Rethrowing a null exception_ptr is undefined, so null is skipped and the reason stays
        // empty.
        if (underlying)
            std::rethrow_exception(underlying);
    } catch (const std::exception& error) {
        reason = error.what();
        // Boundary: the one place an underlying failure of any kind is put into the error's text.
    } catch (...) {
        reason = "unknown error";
    }
    std::string description
        = "decodingFailed(key: \"" + key + "\", typeName: \"" + typeName + "\", underlying: " + reason + ")";
    return KeyedRemoteConfigError(
        DecodingFailed { std::move(key), std::move(typeName), std::move(underlying) },
        std::move(description));
}

const std::string& KeyedRemoteConfigError::key() const noexcept
{
    // Needs a member named key in every alternative; the explicit reference return type avoids a
    // dangling copy.
    return std::visit([](const auto& value) -> const std::string& { return value.key; }, m_case);
}

} // namespace OrvaneContracts
