#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// A compiled regular expression, over ICU's engine (the syntax and semantics the platform's
// regular expressions have). Texts are UTF-8; a match is given in byte offsets of that text, while
// the engine itself works on UTF-16, so characters of several bytes or code units never shift a
// match. Ill-formed bytes read as U+FFFD.
//
// Safe to share between threads: a search takes the object's lock only to reuse its matcher.
class RegularExpression {
public:
    enum class Options : unsigned {
        none = 0,
        caseInsensitive = 1,
    };

    struct Match {
        std::size_t location = 0; // bytes
        std::size_t length = 0; // bytes
    };

    // None when the pattern does not compile.
    static std::shared_ptr<RegularExpression> create(
        std::string_view pattern, Options options = Options::none);

    ~RegularExpression();
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    const std::string& pattern() const { return m_pattern; }
    Options options() const { return m_options; }

    // The first match in the whole text. Anchored: only a match that starts at the text's start.
    std::optional<Match> firstMatch(std::string_view text, bool anchored = false) const;
    // The text of the first match.
    std::optional<std::string> firstMatchText(std::string_view text, bool anchored = false) const;

private:
    struct Engine;
    RegularExpression(std::string pattern, Options options, std::unique_ptr<Engine> engine);

    std::string m_pattern;
    Options m_options;
    std::unique_ptr<Engine> m_engine;
};

} // namespace Foundation
