#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Foundation/Runtime/Exception.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Abacor {

// Runs `block` and gives its result (an empty std::any stands for nothing), or, when a
// Foundation::Exception was raised while it ran, that exception in its place. Every other thrown
// value passes through untouched.
ABACOR_EXPORT std::any catchException(const std::function<std::any()>& block);

// The one trap through which the framework's raising decimal operations run: a raised
// Foundation::Exception comes back as a thrown error the caller handles (most turn it into
// not-a-number), never as a crash.
class NSExceptionCatcher {
public:
    NSExceptionCatcher() = delete;

    static constexpr std::string_view errorDomain = "NSExceptionCatcher";
    static constexpr std::int64_t errorCode = -1;
    static constexpr std::string_view nilResultMessage = "NSExceptionCatcher result was nil";
    static constexpr std::string_view invalidResultMessage
        = "NSExceptionCatcher invalid result, not nil but not of expected type or of type `NSException`";

    // Runs an operation without a result; rethrows a raised Foundation::Exception.
    static void catch_(const std::function<void()>& operation);

    // Runs an operation with a result of type T and gives it back. Throws the raised
    // Foundation::Exception, or a Foundation::Error (errorDomain, errorCode) when the operation
    // gave nothing (an empty optional or a null pointer) or something that is not a T.
    template<typename Operation>
    requires(!std::is_void_v<std::invoke_result_t<Operation&>>) static std::remove_cvref_t<
        std::invoke_result_t<Operation&>> catch_(Operation&& operation)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<Operation&>>;
        if constexpr (!IsOptional<T>::value && !IsSharedPointer<T>::value
            && !std::is_pointer_v<T> && !std::is_base_of_v<Foundation::Exception, T>) {
            // A plain result is never nothing: the trap comes down to giving the result back and a
            // raised exception on as the Foundation::Exception it is caught as, without the
            // std::function and std::any of the boxed path (the arithmetic runs through here).
            try {
                return operation();
            } catch (const Foundation::Exception& exception) {
                throw Foundation::Exception(exception);
            }
        } else {
            return unwrap<T>(catchException([&]() -> std::any { return box(operation()); }));
        }
    }

    // The steps after the trap: what catchException gave, as a T or as the thrown error.
    template<typename T> static T unwrap(std::any result)
    {
        if (!result.has_value())
            throw error(nilResultMessage);
        // A T comes first, so that a T that happens to be an exception is still a result.
        if constexpr (IsOptional<T>::value) {
            if (auto* value = std::any_cast<typename IsOptional<T>::Value>(&result))
                return T(std::move(*value));
        } else {
            if (auto* value = std::any_cast<T>(&result))
                return std::move(*value);
        }
        if (auto* exception = std::any_cast<Foundation::Exception>(&result))
            throw *exception;
        throw error(invalidResultMessage);
    }

    static Foundation::Error error(std::string_view message);

private:
    template<typename T> struct IsOptional : std::false_type { };
    template<typename U> struct IsOptional<std::optional<U>> : std::true_type {
        using Value = U;
    };
    template<typename T> struct IsSharedPointer : std::false_type { };
    template<typename U> struct IsSharedPointer<std::shared_ptr<U>> : std::true_type { };

    // A result as an object reference: nothing for an empty optional or a null pointer, the
    // wrapped value for a present optional, the value itself otherwise.
    template<typename V> static std::any box(V&& value)
    {
        using Plain = std::remove_cvref_t<V>;
        if constexpr (IsOptional<Plain>::value) {
            if (!value)
                return {};
            return std::any(*std::forward<V>(value));
        } else if constexpr (IsSharedPointer<Plain>::value || std::is_pointer_v<Plain>) {
            if (!value)
                return {};
            return std::any(std::forward<V>(value));
        } else {
            return std::any(std::forward<V>(value));
        }
    }
};

} // namespace Abacor
