#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <memory>

namespace UIKit {

// An object of the responder chain, along which events travel: a view, then its owning controller
// or its superview, and so on. Reference type, made shared (views and controllers are).
class Responder : public Foundation::Object, public std::enable_shared_from_this<Responder> {
public:
    ~Responder() override = default;

    // The next object of the chain; none at its end.
    virtual std::shared_ptr<Responder> next() const { return nullptr; }

protected:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
};

} // namespace UIKit
