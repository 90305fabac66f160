#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// The process-wide hooks a test may change for its own length only: loggers, report handlers,
// installed engines and text sources, the current locale and time zone, service registrations,
// folder overrides. A test sets one through a scope object (`Testing::Restoring`, or a recorder of
// this folder) that puts back the value it found.
//
// The test main checks it: it reads every watched hook before each test and again after it, and
// fails the test, by name, that left one changed (naming the hook, the value it found and the one
// it left). Each module's hooks are watched by its file in tests/Hooks/, which every test binary
// that links the module compiles.

// A watched hook: its name and a reading of its current value as text (an address, a path, a
// name). Readings run on the main thread between tests. A hook that the code itself sets on first
// use (a default engine installed by the first view that needs it) names the reading it has before
// that, `unset`: a change away from it is not the test's doing.
void watchProcessHook(std::string name, std::function<std::string()> read, std::string unset = {});

// Watches a hook from a static initialiser: `const Testing::WatchedProcessHook s_x("name", read);`
struct WatchedProcessHook {
    WatchedProcessHook(std::string name, std::function<std::string()> read, std::string unset = {})
    {
        watchProcessHook(std::move(name), std::move(read), std::move(unset));
    }
};

// A process-wide hook the test main itself puts back after each test, as it runs what a test left on
// the main queue: `save` runs as each test starts and gives what puts the value of that moment back
// when the test has ended (after its fixture is gone). For state that most tests change as a side
// effect of what they drive (a window made key), where a scope in each test would only repeat this.
void ownProcessHook(std::function<std::function<void()>()> save);

struct OwnedProcessHook {
    explicit OwnedProcessHook(std::function<std::function<void()>()> save)
    {
        ownProcessHook(std::move(save));
    }
};

// Saves every owned hook (ownProcessHook); the result puts them all back, the last saved first.
std::function<void()> saveOwnedProcessHooks();

struct ProcessHookReading {
    std::string name;
    std::string value;
    std::string unset;
};

// The current reading of every watched hook, in the order they were watched.
std::vector<ProcessHookReading> readProcessHooks();

// The readings of `before` that differ in `after`, as "<name>: <before> -> <after>" lines (empty
// when nothing changed).
std::string describeChangedHooks(
    const std::vector<ProcessHookReading>& before, const std::vector<ProcessHookReading>& after);

// The text of an address, for readings of shared objects.
std::string addressText(const void* pointer);

// Sets a process-wide value for its own life and puts back the value it found.
//   Testing::Restoring<Locale> locale(&Locale::current, &Locale::setCurrent, Locale("en_US"));
// The exchange form takes a setter that returns the value it replaces.
//   Testing::Restoring<Handler> handler(&setHandler, recording);
template<class Value> class Restoring {
public:
    template<class Get, class Set>
    Restoring(Get&& get, Set&& set, Value value)
        : m_set([set = std::forward<Set>(set)](Value restored) { set(std::move(restored)); })
        , m_previous(get())
    {
        m_set(std::move(value));
    }
    template<class Exchange>
    Restoring(Exchange&& exchange, Value value)
        : m_set([exchange](Value restored) { exchange(std::move(restored)); })
        , m_previous(exchange(std::move(value)))
    { }
    ~Restoring() { m_set(std::move(m_previous)); }
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;

    // Keeps the current value for the object's life (the code under test may change it) and puts
    // it back at the end.
    template<class Get, class Set> static Restoring keeping(Get&& get, Set&& set)
    {
        auto current = get();
        return Restoring(std::forward<Get>(get), std::forward<Set>(set), std::move(current));
    }

    // The value it found, which it puts back.
    const Value& previous() const { return m_previous; }

private:
    std::function<void(Value)> m_set;
    Value m_previous;
};

} // namespace Testing
