/*
 * A text's alignment and line-break mode are read through ParagraphStyle and set through
 * MutableParagraphStyle, which writes the base's protected fields. A style made by create() can be
 * passed on as a shared ParagraphStyle pointer; whoever holds that pointer sees later changes made
 * through the mutable one, since both refer to one object.
 */
#pragma once

#include <memory>

namespace UIKit {

// Raw values as the platform's.
enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };
enum class LineBreakMode {
    byWordWrapping = 0,
    byCharWrapping = 1,
    byClipping = 2,
    byTruncatingHead = 3,
    byTruncatingTail = 4,
    byTruncatingMiddle = 5
};

// A paragraph's layout settings, shared by pointer as the platform's are: alignment and line-break mode.
class ParagraphStyle {
public:
    virtual ~ParagraphStyle() = default;
    TextAlignment alignment() const { return m_alignment; }
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }

protected:
    ParagraphStyle() = default;
    TextAlignment m_alignment = TextAlignment::natural;
    LineBreakMode m_lineBreakMode = LineBreakMode::byWordWrapping;
};

class MutableParagraphStyle final : public ParagraphStyle {
public:
    static std::shared_ptr<MutableParagraphStyle> create()
    {
        // std::make_shared could not reach the private constructor, hence the plain new.
        return std::shared_ptr<MutableParagraphStyle>(new MutableParagraphStyle);
    }
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }
    void setLineBreakMode(LineBreakMode mode) { m_lineBreakMode = mode; }

private:
    MutableParagraphStyle() = default;
};

} // namespace UIKit
