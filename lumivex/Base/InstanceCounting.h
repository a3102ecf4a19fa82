#pragma once

#include "lumivex/LumivexExport.h"
#include "platform/Tallykit/InstanceCounter.h"

#include <QString>

#include <cstddef>
#include <new>

namespace InstanceCounting
{
// Cuts the counted class name out of the compiler's signature text of a
// getClassName() function: the text after "QString " up to its last "::".
LUMIVEX_EXPORT QString classNameFromSignature(const char* signature);
}

// Gives a class its static getClassName() and the class operator new/delete
// that report every allocation and release to InstanceCounter. Place it at
// the top of the class body; it leaves the access public.
// The name is built once per class: the signature text never changes, and
// the string is never destroyed so objects released during exit still count.
// Storage whose count failed (out of memory) is released before the
// failure goes on, as the new expression cannot release it then.
// The placement pair constructs in storage that someone else obtained, as
// Qt's lists do for their items, so it counts nothing; without it the class
// operator new would hide the global placement form.
#define INSTANCE_COUNTED                                                                                    \
public:                                                                                                     \
    static QString getClassName()                                                                           \
    {                                                                                                       \
        static const QString* const counted =                                                              \
            new QString(InstanceCounting::classNameFromSignature(__PRETTY_FUNCTION__));                     \
        return *counted;                                                                                    \
    }                                                                                                       \
    static void* operator new(std::size_t size)                                                             \
    {                                                                                                       \
        void* storage = ::operator new(size);                                                               \
        try {                                                                                               \
            InstanceCounter::create(getClassName());                                                        \
        } catch (...) {                                                                                     \
            ::operator delete(storage);                                                                     \
            throw;                                                                                          \
        }                                                                                                   \
        return storage;                                                                                     \
    }                                                                                                       \
    static void operator delete(void* storage)                                                              \
    {                                                                                                       \
        ::operator delete(storage);                                                                         \
        InstanceCounter::destroy(getClassName());                                                           \
    }                                                                                                       \
    static void* operator new(std::size_t, void* place) noexcept { return place; }                          \
    static void operator delete(void*, void*) noexcept {}
