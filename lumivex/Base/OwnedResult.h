#pragma once

#include <cstddef>

// The result object a unit owns and hands out by pointer: the same object
// from call to call until the unit replaces it, deleted with the unit, never
// freed by callers. It is made with new, so it is counted under its own
// class while it lives.
// A result that its unit's class holds by value (the images of ArraysMax
// and of the channel adaptors) stays a plain member instead: made without
// new, it is never counted, and the counts that hosts and tests compare
// rely on which of the two a unit does.
template <class T>
class OwnedResult
{
public:
    // Made empty with the unit, and counted from then on.
    OwnedResult() : object(new T) {}
    // Nothing yet: the unit makes its result at a later call with replace().
    explicit OwnedResult(std::nullptr_t) : object(nullptr) {}
    ~OwnedResult() { delete object; }
    OwnedResult(const OwnedResult&) = delete;
    OwnedResult& operator=(const OwnedResult&) = delete;

    T* get() const { return object; }
    T* operator->() const { return object; }

    // Holds `made` in place of the current object, which is deleted.
    T* replace(T* made)
    {
        delete object;
        object = made;
        return object;
    }
    // Deletes the current object and holds none.
    void clear() { replace(nullptr); }

private:
    T* object;
};
