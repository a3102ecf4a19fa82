#pragma once

#include "lumivex/LumivexExport.h"

#include <QString>

#include <type_traits>
#include <typeinfo>

namespace TypeName
{
// The encoded type name the run-time type information gives ("6Result"),
// without the leading '*' that marks some local types.
LUMIVEX_EXPORT QString of(const std::type_info& info);

// The encoded name of an object's dynamic class.
template <class T>
QString ofObject(const T& object)
{
    return of(typeid(object));
}
}

// The encoded type name of the class whose constructor uses it: a unit
// passes it to Unit, so a subclass reusing its base's constructor keeps the
// base's name.
#define UNIT_CONSTRUCT_STRING (TypeName::of(typeid(std::remove_pointer_t<decltype(this)>)))
