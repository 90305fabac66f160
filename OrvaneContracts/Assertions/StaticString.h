#pragma once

#include <string_view>

namespace OrvaneContracts {

// A text fixed in the program. It can be made only at compile time, from a string literal or another
// constant, so nothing built at run time (user input, a formatted value) can pass for one.
class StaticString {
public:
    consteval StaticString(const char* text) // NOLINT(google-explicit-constructor): written as literals
        : m_text(text)
    {
        if (!text)
            throw "a static string needs a text"; // not a constant expression: refused at compile time
    }

    constexpr std::string_view view() const noexcept { return m_text; }
    constexpr const char* c_str() const noexcept { return m_text; }

    friend constexpr bool operator==(StaticString a, StaticString b) noexcept { return a.view() == b.view(); }

private:
    const char* m_text;
};

} // namespace OrvaneContracts
