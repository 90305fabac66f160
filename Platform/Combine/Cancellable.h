#pragma once

namespace Combine {

// Something whose work can be stopped. Cancelling twice does nothing more.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
};

} // namespace Combine
