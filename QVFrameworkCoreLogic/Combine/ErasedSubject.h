#pragma once

#include "Platform/Combine/AnyPublisher.h"
#include "Platform/Combine/CurrentValueSubject.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/Swift/FatalError.h"

#include <memory>
#include <utility>

namespace QVFrameworkCoreLogic {

// Owns a subject and shows the outside only a type-erased publisher of it, so that an object can
// expose a stream that only it feeds. The subject is a pass-through subject (`ErasedSubject()`) or a
// current-value subject (`ErasedSubject(value)`), fixed at construction. Copies share the subject.
template<class Output, class Failure> class ErasedSubject {
public:
    ErasedSubject()
        : _publisher(Combine::PassthroughSubject<Output, Failure>::create())
    { }
    explicit ErasedSubject(Output value)
        : _publisher(Combine::CurrentValueSubject<Output, Failure>::create(std::move(value)))
    { }

    // A new erased publisher over the owned subject at each call.
    Combine::AnyPublisher<Output, Failure> wrappedValue() const
    {
        return Combine::AnyPublisher<Output, Failure>(
            std::shared_ptr<const Combine::Publisher<Output, Failure>>(_publisher));
    }

    // The current value; only a wrapper made with a value has one (otherwise the program stops).
    Output value() const
    {
        if (auto subject
            = std::dynamic_pointer_cast<Combine::CurrentValueSubject<Output, Failure>>(_publisher))
            return subject->value();
        Swift::fatalError("Create subject with an initial value to use as CurrentValueSubject.: file "
                          "QVFrameworkCoreLogic/ErasedPublisher, line 39");
    }

    void send(const Output& value) const { _publisher->send(value); }
    void send(std::shared_ptr<Combine::Subscription> subscription) const
    {
        _publisher->send(std::move(subscription));
    }
    void send(Combine::Subscribers::Completion<Failure> completion) const
    {
        _publisher->send(std::move(completion));
    }

private:
    const std::shared_ptr<Combine::Subject<Output, Failure>> _publisher;
};

} // namespace QVFrameworkCoreLogic
