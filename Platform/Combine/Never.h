#pragma once

namespace Combine {

// The failure type of a stream that cannot fail: no value of it can be made.
struct Never {
    Never() = delete;
};

} // namespace Combine
