#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Object.h"

#include <memory>

namespace Abacor {

// The engine state. For now it carries only the angle mode that the trigonometric operators read;
// the rest of the state (equation, memory, modes, display settings, archive) joins it with the
// engine.
class ABACOR_EXPORT QVAbacorState : public Foundation::Object {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<QVAbacorState> create();
    explicit QVAbacorState(Token) { }

    // Degrees when true, radians (the default) when false.
    bool isDegModeEnabled() const { return m_degModeEnabled; }
    void setDegModeEnabled(bool enabled) { m_degModeEnabled = enabled; }

private:
    bool m_degModeEnabled = false;
};

} // namespace Abacor
