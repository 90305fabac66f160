#pragma once

#include <optional>
#include <utility>

namespace Combine::Subscribers {

// How a stream ended: finished normally, or failed with a Failure.
template<class Failure> class Completion {
public:
    static Completion finished() { return Completion(std::nullopt); }
    static Completion failure(Failure error) { return Completion(std::optional<Failure>(std::move(error))); }

    bool isFinished() const noexcept { return !m_failure.has_value(); }
    // The error of a failure; null for finished.
    const Failure* error() const noexcept { return m_failure ? &*m_failure : nullptr; }

    friend bool operator==(const Completion& a, const Completion& b) requires requires(const Failure& f)
    {
        f == f;
    }
    {
        return a.m_failure == b.m_failure;
    }

private:
    explicit Completion(std::optional<Failure> failure)
        : m_failure(std::move(failure))
    { }
    std::optional<Failure> m_failure;
};

} // namespace Combine::Subscribers
