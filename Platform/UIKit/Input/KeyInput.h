#pragma once

namespace UIKit {

// The inputs of the keys that type no character, as a hardware keyboard delivers them. Here the
// keyboard is a terminal's: escape is the ESC character and the arrows are their ANSI sequences,
// so a host reading a terminal can look its input up as it comes.
inline constexpr const char* KeyInputEscape = "\x1b";
inline constexpr const char* KeyInputRightArrow = "\x1b[C";
inline constexpr const char* KeyInputLeftArrow = "\x1b[D";

} // namespace UIKit
