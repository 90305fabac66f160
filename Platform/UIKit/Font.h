#pragma once

#include <memory>
#include <string>

namespace UIKit {

// An immutable font, shared by pointer as the platform's font objects are. Only the system font
// exists, in three weights; preferred fonts have the platform's sizes at the default text size.
class Font {
public:
    enum class TextStyle {
        largeTitle,
        title1,
        title2,
        title3,
        headline,
        subheadline,
        body,
        callout,
        footnote,
        caption1,
        caption2
    };
    enum class Weight { regular, semibold, bold };

    static std::shared_ptr<Font> systemFont(double pointSize, Weight weight = Weight::regular);
    static std::shared_ptr<Font> boldSystemFont(double pointSize);
    static std::shared_ptr<Font> preferredFont(TextStyle textStyle);

    // "System", "System-Semibold" or "System-Bold".
    const std::string& fontName() const { return m_fontName; }
    double pointSize() const { return m_pointSize; }
    Weight weight() const { return m_weight; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Font(Token, double pointSize, Weight weight);

private:
    std::string m_fontName;
    double m_pointSize;
    Weight m_weight;
};

} // namespace UIKit
