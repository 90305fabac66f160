#pragma once

#include <memory>

namespace UIKit {

// Raw values as the platform's.
enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

// A paragraph's layout settings, shared by pointer as the platform's are. Only the alignment is kept.
class ParagraphStyle {
public:
    virtual ~ParagraphStyle() = default;
    TextAlignment alignment() const { return m_alignment; }

protected:
    ParagraphStyle() = default;
    TextAlignment m_alignment = TextAlignment::natural;
};

class MutableParagraphStyle final : public ParagraphStyle {
public:
    static std::shared_ptr<MutableParagraphStyle> create()
    {
        return std::shared_ptr<MutableParagraphStyle>(new MutableParagraphStyle);
    }
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }

private:
    MutableParagraphStyle() = default;
};

} // namespace UIKit
