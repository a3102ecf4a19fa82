/*
 * Reads a run-time type name, stepping past one leading '*'.
 */
#include "lumivex/Base/TypeName.h"

QString TypeName::of(const std::type_info& info)
{
    const char* name = info.name();
    if (*name == '*') {
        ++name;
    }
    return QString::fromLatin1(name);
}
