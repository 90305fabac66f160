#pragma once

#include <utility>

namespace Swift {

// The one owner of an object a C library made and frees with Destroy (a function taking T*): moves,
// never copies, and destroys what it holds when it is reset, assigned to or goes. An empty handle
// destroys nothing. Each library's handles are named in its own header beside this one
// (CHandlesCairo.h, CHandlesCurl.h, ...), the only place its destroy functions are named; a header
// of that library's is included only by code that links it.
//
// A reference-counted object (a GObject, a Cairo surface) is held by one of its references: the
// handle gives that one back when it goes, and a function that takes a reference of its own (a Cairo
// context of its surface) is not told of the handle.
template<class T, auto Destroy> class CHandle {
public:
    constexpr CHandle() noexcept = default;
    // Takes over the object (none: the handle is empty).
    constexpr explicit CHandle(T* object) noexcept
        : m_object(object)
    { }
    CHandle(CHandle&& other) noexcept
        : m_object(other.release())
    { }
    CHandle& operator=(CHandle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    ~CHandle() { reset(); }

    T* get() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    // Gives the object up to the caller, who frees it or hands it on; the handle is then empty.
    [[nodiscard]] T* release() noexcept { return std::exchange(m_object, nullptr); }
    // Destroys the object held, if any, and holds the given one.
    void reset(T* object = nullptr) noexcept
    {
        if (T* old = std::exchange(m_object, object))
            Destroy(old);
    }

private:
    T* m_object = nullptr;
};

} // namespace Swift
