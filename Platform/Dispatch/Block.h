#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Dispatch {

// A move-only callable without arguments or result: the unit of work every queue runs.
// Unlike std::function it accepts lambdas that own move-only state (promises, unique_ptrs).
class Block {
public:
    Block() = default;
    template<class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Block>>>
    Block(F&& f) // NOLINT(google-explicit-constructor): blocks are written as lambdas at call sites
        : m_callable(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f)))
    { }
    Block(Block&&) noexcept = default;
    Block& operator=(Block&&) noexcept = default;

    explicit operator bool() const noexcept { return static_cast<bool>(m_callable); }
    void operator()() { m_callable->call(); }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual void call() = 0;
    };
    template<class F> struct Model final : Concept {
        explicit Model(F&& f)
            : function(std::move(f))
        { }
        explicit Model(const F& f)
            : function(f)
        { }
        void call() override { function(); }
        F function;
    };
    std::unique_ptr<Concept> m_callable;
};

} // namespace Dispatch
